#pragma once
// What the first-time walkthrough shows on the play screen: hand icons that
// show the move to make (push the stick, swipe to aim, drag the scissors),
// a dim that brings the joystick forward, the tap-to-pick and tap-to-drop
// captions by the pick button, the pick button's attention pop, the hint
// by the barber-mode button, and the dialogue bar's slide. Everything
// starts hidden; the walkthrough shows each piece at its step.

#include "engine/core/Engine.h"

namespace engine {
class TweenPosition;
class TweenScale;
}  // namespace engine

namespace salon::content {

struct GameScreen;

struct GuideScreen {
    engine::GameObject* joyStickTapIcon = nullptr;
    engine::GameObject* tapIcon = nullptr;
    engine::GameObject* instrumentTapIcon = nullptr;
    engine::GameObject* focusImg = nullptr;
    engine::GameObject* tapToPickTxt = nullptr;
    engine::GameObject* tapToDropTxt = nullptr;
    engine::TweenScale* pickBtnTween = nullptr;
    engine::TweenScale* changeControlsHint = nullptr;
    engine::TweenPosition* dialogueBarSlide = nullptr;
};

GuideScreen BuildGuideScreen(engine::Engine& e, const GameScreen& s);

}  // namespace salon::content
