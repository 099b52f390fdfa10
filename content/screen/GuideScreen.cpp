#include "content/screen/GuideScreen.h"

#include "content/screen/ControlNames.h"
#include "content/screen/GameScreen.h"
#include "content/screen/Sprites.h"
#include "content/screen/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

namespace salon::content {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Transform;
using engine::Vec2;

namespace {

// A hand that shows a move: it glides from `from` to `to` and back while shown.
GameObject* MovingHand(engine::Engine& e, const char* name, Transform* parent, Vec2 anchor, Vec2 from, Vec2 to,
                       float seconds) {
    Image* hand = Picture(e, name, parent, {110, 110}, from, anchor, IconSprite(Icon::Hand), Color::white());
    hand->raycastTarget = false;
    auto* glide = hand->gameObject().AddComponent<engine::TweenPosition>();
    glide->from = {from.x, from.y, 0};
    glide->to = {to.x, to.y, 0};
    glide->duration = seconds;
    glide->style = engine::Tween::Style::PingPong;
    glide->method = engine::Tween::Method::EaseInOut;
    glide->playOnStart = true;
    hand->gameObject().SetActive(false);
    return &hand->gameObject();
}

GameObject* Caption(engine::Engine& e, const char* name, Transform* parent, const char* words) {
    // Above the right pick button, clear of the left one.
    engine::Text* t = Outlined(Label(e, name, parent, words, {300, 50}, {-60, 225}, kBottomRight, 32, Color::white(),
                                     engine::TextAnchor::MiddleCenter, true));
    t->gameObject().SetActive(false);
    return &t->gameObject();
}

}  // namespace

GuideScreen BuildGuideScreen(engine::Engine& e, const GameScreen& s) {
    GuideScreen g;
    Transform* walk = &s.fpsControllerPanel->transform();
    // The dim behind the joystick: the joystick is brought in front of it,
    // the rest of the walking screen stays behind. It takes no touches.
    Image* dim = Picture(e, ControlNames::GuideFocus, walk, {0, 0}, {0, 0}, kCentre, nullptr, {0, 0, 0, 0.45f});
    Rt(&dim->gameObject())->Stretch();
    dim->raycastTarget = false;
    dim->gameObject().SetActive(false);
    g.focusImg = &dim->gameObject();

    // Over the stick, pushing it forward.
    g.joyStickTapIcon = MovingHand(e, ControlNames::GuideJoystickHand, &s.joystick->transform(), kCentre, {10, -30},
                                   {10, 50}, 0.7f);
    // Across the look pad, swiping the view.
    g.tapIcon = MovingHand(e, ControlNames::GuideSwipeHand, walk, {0.7f, 0.5f}, {-130, -60}, {130, -60}, 1.1f);
    // Down the middle of the barber screen, dragging the scissors over the hair.
    g.instrumentTapIcon = MovingHand(e, ControlNames::GuideDragHand, &s.barberPanel->transform(), {0.62f, 0.5f},
                                     {0, 120}, {0, -120}, 0.9f);

    g.tapToPickTxt = Caption(e, ControlNames::GuideTapToPick, walk, "Tap To Pick");
    g.tapToDropTxt = Caption(e, ControlNames::GuideTapToDrop, walk, "Tap To Drop");

    // The pick button pops out and settles back when the guide points at it.
    auto* pop = s.pickRight->gameObject().AddComponent<engine::TweenScale>();
    pop->from = {1.35f, 1.35f, 1};
    pop->to = {1, 1, 1};
    pop->duration = 0.6f;
    pop->method = engine::Tween::Method::EaseOut;
    g.pickBtnTween = pop;

    // A hand tapping the barber-mode button, while the guide asks for it.
    Image* hint = Picture(e, ControlNames::GuideConvertHint, &s.convert->gameObject().transform(), {90, 90},
                          {-40, 70}, kTopLeft, IconSprite(Icon::Hand), Color::white());
    hint->raycastTarget = false;
    auto* beat = hint->gameObject().AddComponent<engine::TweenScale>();
    beat->from = {1, 1, 1};
    beat->to = {0.8f, 0.8f, 1};
    beat->duration = 0.45f;
    beat->style = engine::Tween::Style::PingPong;
    beat->SetEnabled(false);
    hint->gameObject().SetActive(false);
    g.changeControlsHint = beat;

    // The dialogue bar rises from below the bottom edge for the guide.
    auto* slide = s.dialogueBar->AddComponent<engine::TweenPosition>();
    const Vec2 rest = Rt(s.dialogueBar)->anchoredPosition;
    slide->from = {rest.x, -140, 0};
    slide->to = {rest.x, rest.y, 0};
    slide->duration = 0.4f;
    slide->method = engine::Tween::Method::EaseOut;
    g.dialogueBarSlide = slide;
    return g;
}

}  // namespace salon::content
