/*
 * Flattens the enabled canvases into one list of graphics in drawing order, and uses it both to
 * draw and to find what a touch hits. Collect sorts the canvases and Visit walks each object tree
 * to fill items_; BuildDrawList reads the list forwards and Hit reads it backwards, so the last
 * drawn is the first hit. BeginFrame turns touches into presses, drags, releases and clicks, moves
 * the focus and passes typing on. Each Collect refills items_, so a pointer into it lasts only
 * until the next call.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
UISystem* g_ui = nullptr;
}

UISystem::UISystem(Engine& engine) : engine_(engine) { g_ui = this; }

UISystem::~UISystem() {
    if (g_ui == this) g_ui = nullptr;
}

UISystem* UISystem::Find() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().Get<UISystem>();
}

// A canvas listed twice would be drawn twice, so a repeated call changes nothing.
void UISystem::Register(Canvas* canvas) {
    for (const auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    // Entries whose canvas no longer exists are swept out in the same pass.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

// parentFrame is null for the canvas object itself, which covers rootFrame.
void UISystem::Visit(const GameObject& obj, const UIFrame* parentFrame, const UIFrame& rootFrame, float alpha,
                     bool blocks, bool interactable, const GameObject* root) {
    // Sort the object's components in one pass: this walk runs every frame.
    const RectTransform* rect = nullptr;
    // Marks where this object's entries start in the two shared vectors, so the steps below can
    // fill in or take back its own entries without touching those of objects walked earlier.
    const size_t firstItem = items_.size(), firstTint = tintScratch_.size();
    for (const auto& c : obj.components()) {
        auto* ub = ComponentCast<UIBehaviour>(c.get());
        if (!ub || c->engineState().destroyPending) continue;
        switch (ub->uiKind()) {
            case UIBehaviour::Kind::Rect:
                // The first rectangle on the object wins; later ones are ignored.
                if (!rect) rect = static_cast<const RectTransform*>(ub);
                break;
            case UIBehaviour::Kind::Canvas:
                // A nested canvas that sorts itself is drawn in its own slot.
                if (parentFrame && static_cast<const Canvas*>(ub)->overrideSorting && ub->enabled()) {
                    // Graphics and selectables listed before the canvas component have already
                    // been added, so they are taken back here. Otherwise they would appear twice,
                    // once here and once in the canvas's own slot.
                    items_.resize(firstItem);
                    tintScratch_.resize(firstTint);
                    return;
                }
                break;
            case UIBehaviour::Kind::Group:
                if (ub->enabled()) {
                    auto* g = static_cast<const CanvasGroup*>(ub);
                    // Groups add up on the way down: 0.5 inside 0.5 gives 0.25. The two flags can
                    // only be switched off, so an inner group cannot turn back on what an outer
                    // one forbids.
                    alpha *= Clamp01(g->alpha);
                    blocks = blocks && g->blocksRaycasts;
                    interactable = interactable && g->interactable;
                }
                break;
            case UIBehaviour::Kind::Graphic:
                if (ub->enabled()) items_.push_back({static_cast<Graphic*>(ub), {}, 0, false, root});
                break;
            case UIBehaviour::Kind::Selectable:
                if (ub->enabled()) tintScratch_.push_back(static_cast<Selectable*>(ub));
                break;
        }
    }
    const UIFrame frame = parentFrame ? RectTransform::ChildFrame(*parentFrame, rect, obj.transform()) : rootFrame;
    // A group may come after the graphics on the object; fill them in now.
    for (size_t i = firstItem; i < items_.size(); ++i) {
        items_[i].frame = frame;
        items_[i].alpha = alpha;
        items_[i].blocks = blocks;
    }
    // Runs on every walk, so hit queries as well as drawing pass the groups' verdict to the
    // selectables. It waits until all components are seen, since a group may follow the
    // selectable.
    for (size_t i = firstTint; i < tintScratch_.size(); ++i) tintScratch_[i]->ApplyTint(interactable);
    // Must come before the children are walked, as they use the same vector from this mark
    // onwards.
    tintScratch_.resize(firstTint);
    for (Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf())
            Visit(child->gameObject(), &frame, rootFrame, alpha, blocks, interactable, root);
}

const std::vector<UISystem::Item>& UISystem::Collect() {
    items_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });

    struct Slot {
        Canvas* canvas;
        UIFrame frame;
        float alpha = 1;
        bool blocks = true, interactable = true;
    };
    std::vector<Slot> slots;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Find the canvases above; a nested canvas is drawn by its parent
        // canvas unless it sorts itself, and hides with any canvas above it.
        const Transform* parent = c->transform().parent();
        bool nested = false, hidden = false;
        for (const Transform* t = parent; t; t = t->parent())
            if (const Canvas* up = t->gameObject().GetComponent<Canvas>()) {
                nested = true;
                if (!up->enabled()) hidden = true;
            }
        if (hidden || (nested && !c->overrideSorting)) continue;
        Slot s{c, {}};
        if (!nested) {
            s.frame = RectTransform::ScreenFrame(c->scaleFactor());
        } else {
            // The walk starts a slot with no parent frame, so the place of a nested canvas inside
            // the outer one has to be worked out here.
            s.frame = RectTransform::FrameOf(c->gameObject());
            // Groups above a lifted canvas still apply to it.
            for (const Transform* t = parent; t; t = t->parent())
                for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
                    if (g->enabled()) {
                        // The loop starts at the parent because Visit applies the groups on the
                        // canvas's own object; counting those here too would turn an alpha of 0.5
                        // into 0.25.
                        s.alpha *= Clamp01(g->alpha);
                        s.blocks = s.blocks && g->blocksRaycasts;
                        s.interactable = s.interactable && g->interactable;
                    }
        }
        slots.push_back(s);
    }
    // Lower orders are drawn first and ties go to the older canvas: orders 5, 0, 0 become the two
    // zeros by creation index, then 5.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.canvas->creationIndex() < b.canvas->creationIndex();
    });
    // The null parent frame also keeps Visit from taking a self-sorting canvas for a nested one
    // and returning at once.
    for (const Slot& s : slots)
        Visit(s.canvas->gameObject(), nullptr, s.frame, s.alpha, s.blocks, s.interactable, &s.canvas->gameObject());
    return items_;
}

void UISystem::BuildDrawList(DrawList2D& out) {
    // Fonts whose atlases grew past their budget start over before any
    // glyph of this list is placed, so every quad points at a live page.
    for (bool bold : {false, true}) Font::Default(bold)->TrimCache();
    Collect();
    // Populate must not lead back into Collect, which would clear the list while this loop is
    // reading it.
    for (const Item& it : items_) {
        Graphic* g = it.graphic;
        Color c = g->color * g->tint();
        c.a *= it.alpha;
        EngineInternal::Guard(engine_, g, "Populate", [&] { g->Populate(out, it.frame, c); });
    }
}

const UISystem::Item* UISystem::Hit(Vec2 p) {
    // Testing before the decrement lets the unsigned index stop at the bottom: three items are
    // tried as 2, 1, 0, and an empty list is not entered.
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        // An item skipped here lets the point fall through to whatever is drawn beneath it.
        if (!it.blocks || !it.graphic->raycastTarget) continue;
        if (it.graphic->Raycast(p, it.frame)) return &it;
    }
    return nullptr;
}

// Climbs from the graphic to the nearest enabled selectable, so a touch on a label inside a button
// finds the button. The canvas object is searched too, but nothing above it. The result may be
// non-interactable; callers check that.
Selectable* UISystem::SelectableOf(const Item& item) const {
    for (const Transform* t = &item.graphic->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components())
            if (auto* s = ComponentCast<Selectable>(c.get()); s && s->enabled() && !s->engineState().destroyPending)
                return s;
        if (&t->gameObject() == item.root) break;
    }
    return nullptr;
}

Graphic* UISystem::RaycastTop(Vec2 p) {
    Collect();
    const Item* it = Hit(p);
    return it ? it->graphic : nullptr;
}

Selectable* UISystem::FindSelectableAt(Vec2 p) {
    Collect();
    const Item* it = Hit(p);
    if (!it) return nullptr;
    Selectable* s = SelectableOf(*it);
    // A non-interactable selectable gives null; the search does not go on to one further up or
    // underneath.
    return s && s->IsInteractable() ? s : nullptr;
}

Button* UISystem::FindButtonAt(Vec2 p) { return ComponentCast<Button>(FindSelectableAt(p)); }

// Goes straight to OnPointerClick, with no hit test, focus change, or down and up calls.
bool UISystem::Click(Button& button) {
    if (!button.IsInteractable()) return false;
    PointerEvent e;
    e.fingerId = -1;
    Vec2 corners[4];
    if (auto* rt = button.gameObject().GetComponent<RectTransform>()) {
        rt->GetWorldCorners(corners);
        e.position = e.pressPosition = (corners[0] + corners[2]) * 0.5f;
    }
    EngineInternal::Guard(engine_, &button, "OnPointerClick", [&] { button.OnPointerClick(e); });
    return true;
}

bool UISystem::IsPointerOverUI(int fingerId) {
    // The first question in a frame tests all its touches at once, and later ones read the stored
    // answers. A finger with no touch this frame counts as not over the interface.
    if (!overKnown_) {
        overKnown_ = true;
        Collect();
        for (const Touch& t : Input::touches()) over_[t.fingerId] = Hit(t.position) != nullptr;
    }
    auto it = over_.find(fingerId);
    return it != over_.end() && it->second;
}

InputField* UISystem::focused() const { return ComponentCast<InputField>(focus_.get()); }

void UISystem::SetFocus(Selectable* s) {
    Selectable* old = focus_.get();
    if (old == s) return;
    // Set before the handlers run, so OnDeselect already sees the new focus.
    focus_ = s;
    if (old) EngineInternal::Guard(engine_, old, "OnDeselect", [&] { old->OnDeselect(); });
    // OnDeselect may itself have moved the focus or destroyed the new element; in that case
    // OnSelect is not sent.
    if (s && focus_.get() == s) EngineInternal::Guard(engine_, s, "OnSelect", [&] { s->OnSelect(); });
}

void UISystem::BeginFrame() {
    const std::vector<Touch>& touches = Input::touches();
    over_.clear();
    // Only a touch that begins, or ends on what it pressed, needs what is
    // under it now; moving and resting touches go to what they pressed. A
    // frame without those (a held joystick, a drag on the look pad) gathers
    // no items at all, and whether a touch is over the interface is found
    // when someone asks.
    bool hits = false;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) hits = true;
        if (t.phase == TouchPhase::Ended)
            if (auto it = pointers_.find(t.fingerId); it != pointers_.end() && it->second.pressed) hits = true;
    }
    // With no touches there is nothing to look up; with hits, the loop below fills in over_ for
    // each touch.
    overKnown_ = hits || touches.empty();
    if (hits) Collect();
    for (const Touch& t : touches) {
        const Item* hitPtr = hits ? Hit(t.position) : nullptr;
        // Copied, because a handler called below may cause another Collect and leave hitPtr
        // pointing at replaced items.
        Item hit = hitPtr ? *hitPtr : Item{nullptr, {}, 0, false, nullptr};
        Selectable* under = hit.graphic ? SelectableOf(hit) : nullptr;
        if (hits) over_[t.fingerId] = hit.graphic != nullptr;
        PointerEvent e;
        e.fingerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;

        if (t.phase == TouchPhase::Began) {
            Selectable* target = under && under->IsInteractable() ? under : nullptr;
            // A press anywhere else ends the edit of a focused field.
            if (!target || target != focus_.get()) SetFocus(target && target->wantsFocus() ? target : nullptr);
            // An entry is made even when nothing was pressed. Its null target means that sliding
            // onto a button afterwards neither drags nor clicks it.
            Pointer& p = pointers_[t.fingerId];
            // A finger that begins again without having ended gives back its old press first, so
            // each AddPress(1) is matched by one AddPress(-1).
            if (Selectable* old = p.pressed.get()) old->AddPress(-1);
            p.pressed = target;
            p.pressPosition = t.position;
            if (target) {
                e.pressPosition = t.position;
                target->AddPress(1);
                EngineInternal::Guard(engine_, target, "OnPointerDown", [&] { target->OnPointerDown(e); });
            }
            continue;
        }
        auto pit = pointers_.find(t.fingerId);
        // A finger whose beginning was not recorded here has nothing to drag or release.
        if (pit == pointers_.end()) continue;
        Selectable* pressed = pit->second.pressed.get();
        e.pressPosition = pit->second.pressPosition;
        // Drags go to the pressed element wherever the finger is now, and a resting finger sends
        // nothing.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (pressed && t.phase == TouchPhase::Moved && pressed->IsInteractable())
                EngineInternal::Guard(engine_, pressed, "OnDrag", [&] { pressed->OnDrag(e); });
            continue;
        }
        // Ended or cancelled: a release on the element pressed clicks it.
        pointers_.erase(pit);
        // Null when nothing was pressed or the element has since been destroyed. The entry is
        // already gone, so the sweep below cannot release this press again.
        if (!pressed) continue;
        pressed->AddPress(-1);
        EngineInternal::Guard(engine_, pressed, "OnPointerUp", [&] { pressed->OnPointerUp(e); });
        // A cancelled touch, or one that ends elsewhere, gets OnPointerUp without a click.
        // Interactability is asked again here because the OnPointerUp handler may have changed it.
        if (t.phase == TouchPhase::Ended && under == pressed && pressed->IsInteractable())
            EngineInternal::Guard(engine_, pressed, "OnPointerClick", [&] { pressed->OnPointerClick(e); });
    }
    // Fingers that are gone without an end (an input reset) let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // Only the press count is given back; no up or click event is sent.
        if (Selectable* s = it->second.pressed.get()) s->AddPress(-1);
        it = pointers_.erase(it);
    }

    // Typing goes to the focused field.
    if (InputField* field = focused()) {
        // A field that became non-interactable while focused loses the focus before this frame's
        // typing can reach it.
        if (!field->IsInteractable()) {
            SetFocus(nullptr);
        } else {
            static constexpr std::pair<int, unsigned> kEditKeys[] = {
                {kKeyBackspace, InputField::kBackspace}, {kKeyDelete, InputField::kDelete},
                {kKeyLeft, InputField::kLeft},           {kKeyRight, InputField::kRight},
                {kKeyHome, InputField::kHome},           {kKeyEnd, InputField::kEnd},
                {kKeyReturn, InputField::kSubmit},
            };
            // One bit per key: down has the keys pressed this frame, held those being kept down.
            // Backspace and left pressed together set both bits.
            unsigned down = 0, held = 0;
            for (const auto& [key, bit] : kEditKeys) {
                if (Input::GetKeyDown(key)) down |= bit;
                if (Input::GetKey(key)) held |= bit;
            }
            const std::string& typed = Input::inputString();
            if (!typed.empty() || down || held)
                EngineInternal::Guard(engine_, field, "ProcessTyping",
                                      [&] { field->ProcessTyping(typed, down, held); });
        }
    }
    // Sources learn whether keys are text now, and where the field is.
    InputField* editing = focused();
    // The focus was read again just above, since typing may have ended the edit. Without a field
    // or a RectTransform the area keeps its default.
    Rect area;
    if (editing)
        if (auto* rt = editing->gameObject().GetComponent<RectTransform>()) area = rt->screenRect();
    Input::SetTextEditing(editing != nullptr, area);
}

}  // namespace engine
