// The salon's name and the first-time walkthrough in the real scene, played
// through the screen's controls and typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/salon/SalonSign.h"
#include "content/screen/ControlNames.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/ShopName.h"
#include "src/common/Tags.h"
#include "src/frontend/Global.h"
#include "src/gameplay/FirstTimeUserExperience.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/OnTriggerEnterAction.h"
#include "src/interaction/AdjustingPoint.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace {

using engine::Prefs;
namespace PrefKeys = salon::PrefKeys;
using salon::FirstTimeUserExperience;
using salon::ShopName;
using salon::content::ControlNames;
using salon::testing::GamePlaySceneTest;

class SalonNameTest : public GamePlaySceneTest {
protected:
    engine::Text* Sign() { return Named("SalonSignText")->GetComponent<engine::Text>(); }
    engine::InputField* Field() { return Named(ControlNames::NameField)->GetComponent<engine::InputField>(); }
    // The lit letters on the sign's face, and how much brighter the board
    // glows at its middle row than in its top corner.
    struct Face {
        int letters = 0;
        float glow = 0;
    };
    Face SignFace() {
        auto* lit = engine.FindObjectOfType<salon::content::LitSign>();
        const engine::Texture& t = *lit->face->mainTexture;
        Face f;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) f.letters += salon::content::LitSign::IsLetter(t.GetPixel(x, y));
        // The board between the letters of the middle row, against a corner.
        float board = 0;
        int count = 0;
        for (int x = 0; x < t.width(); ++x)
            if (const engine::Color c = t.GetPixel(x, t.height() / 2); !salon::content::LitSign::IsLetter(c)) {
                board += c.r;
                ++count;
            }
        f.glow = board / static_cast<float>(std::max(count, 1)) - t.GetPixel(12, t.height() - 12).r;
        return f;
    }
};

// The rename reward's way in: the dialog opens facing the sign, the typed
// name shows on the sign as it is typed, and Save stores it; the camera
// comes back to the player.
TEST_F(SalonNameTest, ANameTypedInTheDialogShowsOnTheSignAndIsStored) {
    Prefs::DeleteAll();
    Prefs::SetString(PrefKeys::ShopName, "Old Sign");
    StartPlaying(2);
    EXPECT_EQ(Sign()->text, "Old Sign");
    const Face old = SignFace();
    EXPECT_GT(old.letters, 500);
    EXPECT_GT(old.glow, 0.1f);
    ShopName* naming = M().changeShopName.get();
    ASSERT_NE(naming, nullptr);
    naming->TakeShopName();
    engine::GameObject* dialog = Named(ControlNames::NameDialog);
    ASSERT_TRUE(StepUntil([&] { return dialog->activeInHierarchy(); }, 4.0f));
    engine::Camera* flying = naming->animCam->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->isActiveAndEnabled());
    EXPECT_LT(engine::Vec3::Distance(naming->animCam->position(), naming->SaloonNamePosition->position()), 0.3f);
    StepSeconds(0.5f);  // slid in

    auto* save = Named(ControlNames::NameSubmit)->GetComponent<engine::Button>();
    TapOn(*Named(ControlNames::NameField));
    ASSERT_TRUE(Field()->isFocused());
    Field()->SetText("");
    EXPECT_FALSE(save->interactable);
    Type("Bob's \"Top\" ");
    Step();
    EXPECT_EQ(Sign()->text, "Bob's \"Top\" ");
    EXPECT_TRUE(save->interactable);
    Type("Cuts 💈");
    Step();
    EXPECT_EQ(Sign()->text, "Bob's \"Top\" Cuts 💈");
    TapOn(*Named(ControlNames::NameSubmit));
    EXPECT_FALSE(naming->updatingName);
    EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Bob's \"Top\" Cuts 💈");
    EXPECT_TRUE(TracedWith("sign", {{"text", "Bob's \"Top\" Cuts 💈"}}));
    EXPECT_GT(SignFace().letters, old.letters) << "the longer name lights more of the board";
    ASSERT_TRUE(StepUntil([&] { return !naming->animCam->gameObject().activeSelf(); }, 4.0f));
    EXPECT_FALSE(dialog->activeInHierarchy());
}

// Level 1 for a player who has never completed it.
class WalkthroughTest : public GamePlaySceneTest {
protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        firstVisit = true;
        Prefs::DeleteAll();
    }
    FirstTimeUserExperience* Walk() { return engine.FindObjectOfType<FirstTimeUserExperience>(); }
    int StepNow() {
        FirstTimeUserExperience* w = Walk();
        return w ? w->step() : -1;
    }
    bool ReachStep(int step, float seconds = 3.0f) {
        return StepUntil([&] { return StepNow() >= step; }, seconds);
    }
    // A finger on the on-screen joystick, pushed by (dx, dy) for a while and lifted.
    void PushStick(engine::Vec2 by, float seconds) {
        const engine::Vec2 centre = CentreOf(*Named(ControlNames::Joystick));
        TouchDown(5, centre);
        Step();
        TouchMove(5, centre + by);
        StepSeconds(seconds);
        TouchUp(5);
        Step();
    }
    // The walker stands on a highlighted point.
    void StandOnPoint(int i) {
        const engine::Vec3 at = Walk()->actions[i]->transform().position();
        M().FPSPlayer->transform().SetPosition({at.x, 0, at.z});
    }
    void NameTheSalon(const std::string& name) {
        engine::GameObject* dialog = Named(ControlNames::NameDialog);
        ASSERT_TRUE(StepUntil([&] { return dialog->activeInHierarchy(); }, 4.0f));
        StepSeconds(0.5f);
        TapOn(*Named(ControlNames::NameField));
        Type(name);
        Step();
        TapOn(*Named(ControlNames::NameSubmit));
    }
    static double TimeOfStep(const std::vector<std::string>& lines, int step) {
        for (const std::string& l : lines) {
            const salon::testing::Json j = salon::testing::ParseTraceLine(l);
            if (j.value("step", -1) == step) return salon::testing::TimeOf(j);
        }
        return -1;
    }
};

// With a name stored the dialog never opens, and the joystick step begins
// a second of game time after the walkthrough starts.
TEST_F(WalkthroughTest, AStoredNameSkipsTheDialogAndTheJoystickStepComesASecondLater) {
    Prefs::SetString(PrefKeys::ShopName, "Kept");
    StartPlaying();
    ASSERT_TRUE(ReachStep(2));
    EXPECT_FALSE(Named(ControlNames::NameDialog)->activeInHierarchy());
    EXPECT_FALSE(M().changeShopName->updatingName);
    EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Kept");
    const std::vector<std::string> steps = Traced("guide");
    const double start = TimeOfStep(steps, 0), joystick = TimeOfStep(steps, 2);
    ASSERT_GE(start, 0);
    EXPECT_NEAR(joystick - start, 1.0, 0.05);
}

// Only a push forward or to the right ends the joystick step.
TEST_F(WalkthroughTest, TheJoystickStepEndsOnlyOnAPushForwardOrRight) {
    struct Case {
        engine::Vec2 push;
        bool ends;
    } cases[] = {
        {{0, -70}, false}, {{-70, 0}, false}, {{-50, -50}, false},  // back, left, back-left
        {{0, 70}, true},   {{70, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.push.x << "," << c.push.y);
        Prefs::DeleteAll();
        Prefs::SetString(PrefKeys::ShopName, "Kept");
        StartPlaying();
        ASSERT_TRUE(ReachStep(2));
        ASSERT_TRUE(Named(ControlNames::GuideJoystickHand)->activeInHierarchy());
        ASSERT_TRUE(Named(ControlNames::GuideFocus)->activeInHierarchy());
        PushStick(c.push, 0.3f);
        EXPECT_EQ(StepNow() > 2, c.ends);
        EXPECT_EQ(Named(ControlNames::GuideFocus)->activeInHierarchy(), !c.ends);
    }
}

// The whole walkthrough through the screen: the name, the stick, the
// apron, the scissors, barber mode reached beside the last point rather
// than on it, and the first drag of the scissors.
TEST_F(WalkthroughTest, TheWalkthroughLeadsThroughTheFirstCustomerAsThePlayerDoesEachThing) {
    StartPlaying();
    FirstTimeUserExperience* walk = Walk();
    ASSERT_NE(walk, nullptr);
    ASSERT_TRUE(StepUntil([&] { return CountTraced("guide", {{"step", 0}}) > 0; }, 2.0f));
    EXPECT_FALSE(M().DoneBtn->activeSelf());
    salon::Pickable* apron = walk->apron.get();
    salon::Pickable* scissors = walk->scisor.get();
    EXPECT_TRUE(apron->gameObject().CompareTag(salon::Tags::Untagged));
    EXPECT_EQ(StepNow(), 0) << "the walkthrough waits for the name";
    NameTheSalon("Guided Cuts");
    ASSERT_TRUE(ReachStep(2));
    EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Guided Cuts");

    // The scissors stay out of reach until their step.
    const engine::Vec3 tool = scissors->transform().position();
    StandAndAim({tool.x + 0.7f, 0, tool.z}, tool);
    StepSeconds(0.3f);
    EXPECT_FALSE(Named(ControlNames::PickRight)->activeInHierarchy()) << "nothing to pick at the trolley yet";
    EXPECT_FALSE(scissors->Picked);

    PushStick({0, 70}, 0.2f);
    ASSERT_TRUE(ReachStep(3));
    StandOnPoint(0);
    ASSERT_TRUE(ReachStep(4));
    EXPECT_TRUE(Named(ControlNames::GuideSwipeHand)->activeInHierarchy());
    EXPECT_TRUE(Named(ControlNames::GuideTapToPick)->activeInHierarchy());
    const engine::Vec3 hanger = M().apronHangingPoint->position();
    StandAndAim(Walk()->actions[0]->transform().position(), hanger + engine::Vec3{0, -0.3f, 0});
    ASSERT_TRUE(ReachStep(5)) << "aimed at the apron";
    EXPECT_FALSE(Named(ControlNames::GuideSwipeHand)->activeInHierarchy());
    TapOn(*Named(ControlNames::PickRight));
    ASSERT_TRUE(ReachStep(6, 4.0f)) << "the apron is taken";

    StandOnPoint(1);
    ASSERT_TRUE(ReachStep(7));
    StandAndAim(Walk()->actions[1]->transform().position(), walk->apronAdjustingPoint->position());
    ASSERT_TRUE(ReachStep(8)) << "aimed at the customer's shoulders";
    EXPECT_TRUE(Named(ControlNames::GuideTapToDrop)->activeInHierarchy());
    ASSERT_TRUE(StepUntil([&] { return Named(ControlNames::PickRight)->activeInHierarchy(); }, 2.0f));
    TapOn(*Named(ControlNames::PickRight));
    ASSERT_TRUE(ReachStep(9, 4.0f)) << "the apron is put on";

    StandOnPoint(2);
    ASSERT_TRUE(ReachStep(10));
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(ReachStep(12));
    EXPECT_TRUE(Named(ControlNames::GuideConvertHint)->activeSelf());

    // Into the chair's volume beside the last point, and over to barber mode.
    const engine::Vec3 point3 = Walk()->actions[3]->transform().position();
    M().FPSPlayer->transform().SetPosition({point3.x + 0.85f, 0, point3.z});
    engine::GameObject* convert = Named(ControlNames::ConvertButton);
    ASSERT_TRUE(StepUntil([&] { return convert->activeInHierarchy(); }, 2.0f));
    EXPECT_FALSE(Walk()->actions[3]->triggerOnce);
    EXPECT_EQ(StepNow(), 12);
    long long at13 = -1, at14 = -1;
    const auto watch = [&] {
        if (StepNow() == 13 && at13 < 0) at13 = engine.frameCount();
        if (StepNow() >= 14 && at14 < 0) at14 = engine.frameCount();
    };
    TouchDown(0, CentreOf(*convert));
    Step();
    watch();
    TouchUp(0);
    for (int i = 0; i < 120 && at14 < 0; ++i) {
        Step();
        watch();
    }
    ASSERT_GE(at13, 0);
    ASSERT_GE(at14, 0);
    EXPECT_EQ(at14 - at13, 1) << "steps 12 and 13 end in consecutive frames";
    EXPECT_FALSE(Named(ControlNames::GuideConvertHint)->activeSelf());
    ASSERT_TRUE(Named(ControlNames::GuideDragHand)->activeInHierarchy());

    // A tool in hand in barber mode is not yet a cut.
    StepSeconds(1.0f);
    EXPECT_EQ(StepNow(), 14);
    const engine::Vec2 head = HeadOnScreen();
    Stroke({head.x, head.y + 90}, {head.x, head.y - 60}, 12);
    ASSERT_TRUE(ReachStep(FirstTimeUserExperience::kLastStep + 1));
    EXPECT_FALSE(Named(ControlNames::GuideDragHand)->activeInHierarchy());

    // The lines came in the order of the steps; the trolley's tools are
    // back once the walkthrough is over.
    std::vector<std::string> said;
    for (const std::string& l : Traced("dialogue"))
        said.push_back(salon::testing::ParseTraceLine(l).value("line", std::string()));
    const std::vector<std::string> lines = {
        "Use Joy Stick & Move To Highlighted Point", "Swipe On Screen To Point To Apron",
        "Go To The Customer Highlighted Point",      "Point On Customer To Put Apron On",
        "Go To The Rack On Highlighted Point To Pick Scissor", "Swipe To Point To Silver Scissor",
        "Go To The Customer On Highlighted Point",   "Drag Scissor To Cut Hairs",
    };
    EXPECT_EQ(said, lines);
    Step();
    EXPECT_TRUE(M().tools[2]->CompareTag(salon::Tags::Pickable)) << "the trimmer";
    EXPECT_FALSE(M().DoneBtn->activeSelf()) << "the Done button waits for the cut";
}

}  // namespace
