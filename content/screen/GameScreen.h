#pragma once
// The play screen: every on-screen control and panel of the gameplay scene,
// laid out on a canvas that scales from a 1280x720 reference so it reads the
// same on a desktop window and on a phone. The scene builder hands these
// objects to the components that drive them.

#include "engine/core/Engine.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
class TweenPosition;
class TweenScale;
}  // namespace engine

namespace salon::content {

struct GameScreen {
    engine::Canvas* canvas = nullptr;           // the play screen; hidden for screenshots
    engine::Canvas* indicatorCanvas = nullptr;  // off-screen arrows, under or over modal panels

    // ----- walking controls
    engine::GameObject* fpsControllerPanel = nullptr;
    engine::GameObject* joystick = nullptr;  // the stick's base, bottom left
    engine::GameObject* joystickKnob = nullptr;
    engine::GameObject* touchPad = nullptr;  // the right half of the screen: drag to look
    engine::Button* pickRight = nullptr;     // "pick" with the right hand (bottom right)
    engine::Button* pickLeft = nullptr;
    engine::Image* pickRightIcon = nullptr;
    engine::Image* pickLeftIcon = nullptr;
    engine::Image* holdRingRight = nullptr;      // fills while the right pick is held
    engine::GameObject* pressAndHold = nullptr;  // "hold to pick" bubble; carries its scale tween
    engine::Image* crossHair = nullptr;          // the right hand's aim dot, just right of centre
    engine::Image* crossHairLeft = nullptr;      // the left hand's, just left of it
    engine::Text* aimLabelRight = nullptr;       // what each hand aims at
    engine::Text* aimLabelLeft = nullptr;
    engine::Text* aimLabelBoth = nullptr;  // what both aim at, once, under the aim
    engine::Button* convert = nullptr;  // walking -> barber mode, shown at a chair

    // ----- barber-mode controls
    engine::GameObject* barberPanel = nullptr;
    engine::GameObject* barberTouchArea = nullptr;  // where the finger works the tool
    engine::Button* exitBarber = nullptr;           // back to walking
    engine::Button* sideLeft = nullptr;             // orbit to the previous cutting side
    engine::Button* sideRight = nullptr;
    engine::Button* switchHand = nullptr;  // moves the tool at work to the other hand

    // ----- the always-on head-up display
    engine::Image* progressFrame = nullptr;
    engine::Image* innerBar = nullptr;  // cutting progress, 0..1
    engine::GameObject* doneButton = nullptr;
    engine::Button* done = nullptr;
    engine::GameObject* clockRoot = nullptr;  // carries the clock component and its pulse
    engine::Image* clockRing = nullptr;       // fills as the time runs out
    engine::GameObject* hourNeedle = nullptr;
    engine::GameObject* minuteNeedle = nullptr;
    engine::Image* chairIcon = nullptr;
    engine::Image* clockIcon = nullptr;
    engine::TweenScale* chairIconTween = nullptr;
    engine::Image* taskStyle = nullptr;  // the requested hairstyle
    engine::TweenScale* taskStyleTween = nullptr;
    engine::Button* taskStyleButton = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* volume = nullptr;
    engine::Button* objective = nullptr;
    engine::Text* levelLabel = nullptr;

    // ----- messages
    engine::GameObject* toaster = nullptr;
    engine::Text* toasterText = nullptr;
    engine::TweenPosition* toasterTween = nullptr;
    engine::GameObject* dialogueBar = nullptr;
    engine::Text* dialogueText = nullptr;

    // ----- modal panels
    engine::GameObject* pausePanel = nullptr;
    engine::Button* pauseResume = nullptr;
    engine::Button* pauseRestart = nullptr;
    engine::Button* pauseLevels = nullptr;  // to the level selection
    engine::Button* pauseHome = nullptr;
    engine::GameObject* objectivePanel = nullptr;
    engine::Text* objectiveText = nullptr;
    engine::Button* objectiveOk = nullptr;
    engine::GameObject* notePanel = nullptr;
    engine::Text* noteText = nullptr;
    engine::Button* noteOk = nullptr;
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* levelFailPanel = nullptr;
    engine::Button* failRestart = nullptr;
    engine::Button* failHome = nullptr;
    engine::Button* resumeVideo = nullptr;  // a video takes the failed level back
    engine::GameObject* rateUsPanel = nullptr;
    engine::Button* rateYes = nullptr;
    engine::Button* rateLater = nullptr;
    engine::GameObject* resumePanel = nullptr;
    engine::Button* resumeOk = nullptr;

    // ----- the results panel
    engine::GameObject* levelEndPanel = nullptr;
    engine::Image* screenshot = nullptr;
    engine::Image* accuracyBar = nullptr;
    engine::Text* accuracyText = nullptr;
    engine::Text* timeTaken = nullptr;
    engine::Text* coinCount = nullptr;
    engine::Image* resultStyle = nullptr;
    engine::TweenScale* levelCompleteHeading = nullptr;
    engine::GameObject* customerTaskComplete = nullptr;
    engine::GameObject* customerTaskFailed = nullptr;
    engine::TweenPosition* resumeToComplete = nullptr;  // customer-done lower half
    engine::Button* nextCustomer = nullptr;
    engine::Button* coinVideo = nullptr;  // a video for 500 coins
    engine::TweenPosition* resumeToFail = nullptr;  // customer-failed lower half
    engine::Button* tryAgain = nullptr;
    engine::Button* revive = nullptr;
    engine::GameObject* levelCompleteButtons = nullptr;
    engine::GameObject* nextLevel = nullptr;
    engine::Button* nextLevelButton = nullptr;
    engine::Button* endRestart = nullptr;
    engine::Button* endHome = nullptr;
    engine::Button* endLevels = nullptr;

    // ----- rewarded-video offers
    engine::TweenPosition* moreTimeDialog = nullptr;
    engine::Button* moreTimeWatch = nullptr;
    engine::Button* moreTimeNo = nullptr;
    engine::TweenPosition* videoNotAvailableDialog = nullptr;
    engine::GameObject* vidNotPanel = nullptr;
    engine::Button* vidNotOk = nullptr;

    // ----- first-time overlay
    engine::GameObject* tapToStart = nullptr;
    engine::Button* tapToStartButton = nullptr;
    engine::Image* tutorialRingLeft = nullptr;  // fill around each pointer
    engine::Image* tutorialRingRight = nullptr;
    engine::GameObject* tutorialArrowLeft = nullptr;
    engine::GameObject* tutorialArrowRight = nullptr;
    engine::GameObject* tutorialText = nullptr;  // shown once the rings are full
};

// Reference resolution of the layout.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

GameScreen BuildGameScreen(engine::Engine& engine);

// The parts other screens share with the play screen: the walking controls
// (look pad, joystick, pick buttons, the two pointers and their aim lines)
// and the messages (toaster and dialogue bar), each filling its fields of `s`.
void BuildWalkingControls(engine::Engine& e, engine::Transform* root, GameScreen& s);
void BuildMessages(engine::Engine& e, engine::Transform* root, GameScreen& s);

}  // namespace salon::content
