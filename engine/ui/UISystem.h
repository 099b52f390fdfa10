#pragma once
// The user-interface service: at the start of each frame it sends touches
// to the elements under them (press, drag, release, click, focus and
// typing); on request it builds the draw list of every visible canvas.
// Add it after the input service (Of() does).

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct DrawList2D;
class Canvas;
class Graphic;
class Selectable;
class Button;
class InputField;

class UISystem : public Subsystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    // The engine's interface service, or null (logged once) when none is installed.
    static UISystem* Of(Engine& engine) { return engine.Service<UISystem>(); }
    // The running engine's UI system, or null.
    static UISystem* Find();

    void BeginFrame() override;

    // Every visible canvas's triangles, in drawing order.
    void BuildDrawList(DrawList2D& out);

    // Whether the finger's touch of this frame is over an element that
    // takes touches.
    bool IsPointerOverUI(int fingerId);
    // The top-most graphic that takes touches at a screen point, and the
    // selectable that would receive a press there (null when none or when
    // the element under the point is not interactable).
    Graphic* RaycastTop(Vec2 screenPoint);
    Selectable* FindSelectableAt(Vec2 screenPoint);
    Button* FindButtonAt(Vec2 screenPoint);
    // Automation: clicks a button as a tap would, if it can be clicked.
    bool Click(Button& button);

    InputField* focused() const;
    void SetFocus(Selectable* s);

    // Canvases register themselves while enabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    struct Item {
        Graphic* graphic;
        UIFrame frame;
        float alpha;
        bool blocks;
        const GameObject* root;  // the canvas object the item is drawn under
    };
    // The items of every visible canvas in drawing order (last on top).
    const std::vector<Item>& Collect();

private:
    struct Pointer {
        Ref<Selectable> pressed;
        Vec2 pressPosition;
    };
    const Item* Hit(Vec2 p);
    Selectable* SelectableOf(const Item& item) const;
    void Visit(const GameObject& obj, const UIFrame* parentFrame, const UIFrame& rootFrame, float alpha, bool blocks,
               bool interactable, const GameObject* root);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Item> items_;
    std::vector<Selectable*> tintScratch_;
    std::unordered_map<int, Pointer> pointers_;
    std::unordered_map<int, bool> over_;
    bool overKnown_ = true;  // over_ holds every touch of the frame
    Ref<Selectable> focus_;
};

}  // namespace engine
