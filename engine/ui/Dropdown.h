#pragma once
// A caption showing the chosen option; a click opens the list of options
// over everything else, and a click on an option chooses it (a click
// outside closes the list).

#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class GameObject;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    EventList<int> onValueChanged;
    // Look of the opened list.
    float itemHeight = 30;
    int itemFontSize = 0;  // 0: the caption's size
    Color listColor = Color::white();
    Color itemTextColor = Color::black();
    Color selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};

    int value() const { return value_; }
    void SetValue(int index);  // clamped to the options
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    bool isExpanded() const;
    void Show();
    void Hide();

    void OnPointerClick(const PointerEvent&) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the items of the open list.
    void OnItemChosen(int index);

private:
    void DropList();
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
