// The screenshot check: the salon seen from its door, and on the screen the
// three ways the game captures and shows a picture. A touch anywhere captures
// "screenshot.png" and shows it in the first frame; the second button runs
// the result pair ("Level.png") into the second frame; the third runs the
// gameplay manager's own pair into the third and counts its runs.

#include "content/menus/MenuPieces.h"
#include "content/menus/MenuScenes.h"
#include "content/salon/SalonRoom.h"
#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/frontend/TakeScreen.h"
#include "src/frontend/TestScript.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/testScreenShot.h"

namespace salon::content {

using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::TextAnchor;
using engine::Transform;

namespace {

// A framed picture that shows what a capture brought back.
Image* Frame(Engine& e, Transform* root, const std::string& name, const std::string& caption, float x) {
    Image* card = Card(e, name + "Frame", root, {340, 230}, {x, 40}, kBottom, kCard, 20, kCardEdge, 4);
    card->raycastTarget = false;
    // Dark until a capture comes; the capture is shown in its own colours.
    Image* shot = Picture(e, name, &card->gameObject().transform(), {320, 180}, {0, -10}, kTop,
                          RoundedRectSprite(320, 180, 4, {0.2f, 0.2f, 0.2f, 1}));
    shot->raycastTarget = false;
    Label(e, name + "Caption", &card->gameObject().transform(), caption, {320, 34}, {0, 4}, kBottom, 22, kInk,
          TextAnchor::MiddleCenter, true);
    return shot;
}

}  // namespace

void BuildScreenshotCheckScene(Engine& e) {
    Tags::Register();
    Layers::Register();
    SalonRoom room = BuildSalonRoom(e, 2);
    GameObject* camObj = e.CreateObject("CheckCamera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    camObj->transform().SetPosition(room.playerStart->position() + engine::Vec3{0, 1.6f, 0});
    camObj->transform().LookAt(room.mirror->transform().position());

    engine::Canvas* canvas = ScreenCanvas(e, "CheckCanvas", 0);
    Transform* root = &canvas->transform();
    Label(e, "CheckHint", root, "Touch anywhere to capture the screen", {900, 60}, {0, -24}, kTop, 34,
          engine::Color::white(), TextAnchor::MiddleCenter, true);

    Image* touched = Frame(e, root, "TouchCapture", "Touch: screenshot.png", -380);
    Image* result = Frame(e, root, "ResultCapture", "Result pair: Level.png", 0);
    Image* managed = Frame(e, root, "ManagerCaptureShot", "Manager pair", 380);

    auto* take = e.CreateObject("TakeScreen")->AddComponent<TakeScreen>();
    take->img = Ref<Image>(touched);

    auto* script = e.CreateObject("TestScript")->AddComponent<TestScript>();
    script->LEScreenShot = Ref<Image>(result);
    engine::Button* test = MakeButton(e, ControlNames::CaptureTest, root, {300, 80}, {0, 300}, kBottom, kTeal,
                                      "Result pair", 28, IconSprite(Icon::Camera));
    test->onClick += engine::bind(script, &TestScript::test);

    // The manager's pair hides the screen's canvas while it captures.
    GameObject* managerObj = e.CreateObject("GameManager");
    auto* manager = managerObj->AddComponent<Manager>();
    manager->canvas = Ref<GameObject>(&canvas->gameObject());
    manager->LEScreenShot = Ref<Image>(managed);
    auto* counter = managerObj->AddComponent<testScreenShot>();
    engine::Button* run = MakeButton(e, ControlNames::ManagerCapture, root, {300, 80}, {380, 300}, kBottom, kGold,
                                     "Manager pair", 28, IconSprite(Icon::Camera));
    run->onClick += engine::bind(counter, &testScreenShot::s);
    // Its runs are counted in the corner of its frame.
    counter->t = Ref<engine::Text>(Label(e, "ManagerRuns", managed->transform().parent(), "0", {60, 34}, {-10, 4},
                                         kBottomRight, 22, kCoral, TextAnchor::MiddleRight, true));
}

}  // namespace salon::content
