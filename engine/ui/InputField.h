#pragma once
// A single line of text the player types: a tap focuses it, typed text is
// appended, backspace removes the last character, return submits. The text
// is kept exactly as typed (valid UTF-8, control characters dropped) and is
// never interpreted.

#include <string>

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // in characters (code points); 0: no limit
    Color caretColor = Color::black();
    float caretWidth = 2;
    float caretBlinkRate = 0.85f;  // blinks per second; 0: steady

    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;  // focus lost or submitted
    EventList<std::string> onSubmit;   // return pressed

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool isFocused() const { return focused_; }

    // Focus from code; the UI system gives and takes it on taps.
    void ActivateInputField();
    void DeactivateInputField();

    // One frame of typing while focused (called by the UI system).
    void ProcessTyping(std::string_view typed, bool backspace, bool submit);

    // Cleans text for the field: valid UTF-8, no control characters, at most the limit.
    std::string Sanitize(std::string_view raw) const;

    bool wantsFocus() const override { return true; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine
