// The staff kitchen as a player finds it: every station placed and wired,
// nothing offered before the hands hold something, and its controls working
// the actions when tapped where they sit on the screen.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/kitchen/KitchenControls.h"
#include "content/kitchen/RecipeCard.h"
#include "content/screen/ControlNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/Text.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/WarningText.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/YolkScalling.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TraceReader.h"
#include "tests/support/TextFit.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using salon::content::KitchenControls;

class KitchenSceneTest : public salon::testing::GameFixture {
protected:
    void SetUp() override {
        const auto [w, h] = ScreenSize();
        engine::Screen::SetSize(w, h);
        salon::RegisterScenes(engine, {});
        ASSERT_TRUE(engine.scenes().LoadNow("Kitchen"));
        Step(2);
        walker = engine.FindObjectOfType<salon::FirstPersonController>();
        hands = engine.FindObjectOfType<salon::ChefController>();
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(hands, nullptr);
    }
    virtual std::pair<int, int> ScreenSize() const { return {1280, 720}; }
    GameObject* Named(const std::string& name) const {
        for (const auto& o : engine.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    bool Shown(const char* name) const {
        const GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    // A tap where the control sits on the screen.
    bool TapOn(const char* name) {
        GameObject* o = Named(name);
        if (!o || !o->activeInHierarchy()) return false;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        return true;
    }
    // Stands at a spot and looks at a point, as walking and dragging the
    // look pad would leave the player.
    void StandAndLook(Vec3 feet, Vec3 at) {
        walker->transform().SetPosition(feet);
        walker->holdCamera = true;
        engine::Transform& eye = engine::Camera::main()->transform();
        const Vec3 d = at - eye.position();
        walker->SetRotation(engine::Quat::Euler(0, engine::kRad2Deg * std::atan2(d.x, d.z), 0));
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        eye.SetLocalEulerAngles({engine::kRad2Deg * std::atan2(-d.y, flat), 0, 0});
        Step(3);
    }
    salon::FirstPersonController* walker = nullptr;
    salon::ChefController* hands = nullptr;
};

TEST_F(KitchenSceneTest, EveryStationIsThereAndNothingIsOfferedToEmptyHands) {
    for (const char* thing : {"Egg",
                              "Second Egg",
                              "Milk Jug",
                              "Flour",
                              "Beater",
                              "MixingBowl",
                              "Left Burner Knob",
                              "Right Burner Knob",
                              "Fridge",
                              "Cutlery Drawer",
                              "Knife",
                              "Tomato",
                              "Plate",
                              "Ketchup",
                              "Mustard",
                              "Scoop",
                              "Ice Cream Tub",
                              "Dessert Bowl",
                              "Pizza",
                              "Cheese Shaker"})
        EXPECT_NE(Named(thing), nullptr) << thing;
    for (const char* b :
         {KitchenControls::CrackEgg, KitchenControls::Chop, KitchenControls::Slice, KitchenControls::Pour,
          KitchenControls::Scoop, KitchenControls::Squeeze, KitchenControls::Sauce, KitchenControls::Spread,
          KitchenControls::Beat, KitchenControls::RightKnob, KitchenControls::LeftDoor, KitchenControls::EndPour}) {
        ASSERT_NE(Named(b), nullptr) << b;
        EXPECT_FALSE(Shown(b)) << b;
    }
    EXPECT_TRUE(Shown(KitchenControls::RecipeCard));
    const salon::content::RecipeCard* card = engine.FindObjectOfType<salon::content::RecipeCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->texts.size(), static_cast<size_t>(salon::content::RecipeCard::kLines));
    EXPECT_EQ(card->texts[0]->text, "Crack two eggs into the bowl");
    EXPECT_NE(salon::WarningText::warning.get(), nullptr);
    EXPECT_NE(salon::Dialogue::DLG.get(), nullptr);
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("missing"), std::string::npos) << "a reference the scene left unset: " << line;
}

TEST_F(KitchenSceneTest, TheKnobButtonShowsOnAKnobAndItsTapTurnsTheBurner) {
    GameObject* knob = Named("Left Burner Knob");
    auto* burner = knob->GetComponent<salon::HearthBurner>();
    StandAndLook({1.3f, 0, 1.8f}, knob->transform().position());
    ASSERT_TRUE(Shown(KitchenControls::RightKnob));
    EXPECT_TRUE(Shown(KitchenControls::LeftKnob)) << "each hand can turn it";
    ASSERT_TRUE(TapOn(KitchenControls::RightKnob));
    ASSERT_TRUE(StepUntil([&] { return burner->State && !burner->Processing; }, 5.0f));
    EXPECT_TRUE(burner->Fire->activeSelf());
    EXPECT_TRUE(TracedWith("kitchen", {{"on", true}}));
}

TEST_F(KitchenSceneTest, AnEggTakenByTheButtonCracksIntoTheBowlByTheButton) {
    GameObject* egg = Named("Egg");
    GameObject* bowl = Named("MixingBowl");
    StandAndLook({-1.1f, 0, 1.85f}, egg->transform().position());
    ASSERT_TRUE(TapOn(salon::content::ControlNames::PickRight));
    ASSERT_TRUE(StepUntil([&] { return hands->rightHandOccupied; }, 5.0f));
    StandAndLook({-1.1f, 0, 1.85f}, bowl->transform().position() + Vec3{0, 0.1f, 0});
    // Offered at once, even while the hand still comes back from the pick.
    ASSERT_TRUE(StepUntil([&] { return Shown(KitchenControls::CrackEgg); }, 1.0f));
    ASSERT_TRUE(TapOn(KitchenControls::CrackEgg));
    auto* shell = egg->GetComponent<salon::EggBrokenShellReplace>();
    float reach = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            reach = std::max(reach, hands->rightHandPWeight);
            return shell->broken;
        },
        4.0f));
    EXPECT_GT(reach, 0.9f) << "the hand goes all the way over the bowl, whatever the pick's fade left";
    StepSeconds(1.5f);
    const salon::YolkScalling* yolk = engine.FindObjectOfType<salon::YolkScalling>();
    ASSERT_NE(yolk, nullptr);
    const Vec3 d = yolk->transform().position() - bowl->transform().position();
    EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 0.13f) << "the yolk fell into the bowl";
    EXPECT_FALSE(Shown(KitchenControls::CrackEgg)) << "nothing left to crack";
}

// A game controller in the kitchen: the shoulder picks, A works the action
// that shows, X turns the knob the right hand aims at.
TEST_F(KitchenSceneTest, AControllerPicksCracksAndTurnsTheKnob) {
    auto press = [&](int key) {
        HoldKey(key);
        Step(2);
        HoldKey(key, false);
        Step(3);
    };
    GameObject* egg = Named("Egg");
    GameObject* bowl = Named("MixingBowl");
    StandAndLook({-1.1f, 0, 1.85f}, egg->transform().position());
    ASSERT_TRUE(Shown(salon::content::ControlNames::PickRight));
    press(engine::kKeyPadRightShoulder);
    ASSERT_TRUE(StepUntil([&] { return hands->rightHandOccupied; }, 5.0f));
    EXPECT_FALSE(Shown(salon::content::ControlNames::Joystick)) << "the controller in use hides the joystick";
    StandAndLook({-1.1f, 0, 1.85f}, bowl->transform().position() + Vec3{0, 0.1f, 0});
    ASSERT_TRUE(StepUntil([&] { return Shown(KitchenControls::CrackEgg); }, 1.0f));
    press(engine::kKeyPadA);
    auto* shell = egg->GetComponent<salon::EggBrokenShellReplace>();
    EXPECT_TRUE(StepUntil([&] { return shell->broken; }, 4.0f));

    GameObject* knob = Named("Left Burner Knob");
    auto* burner = knob->GetComponent<salon::HearthBurner>();
    StandAndLook({1.3f, 0, 1.8f}, knob->transform().position());
    ASSERT_TRUE(Shown(KitchenControls::RightKnob));
    press(engine::kKeyPadX);
    EXPECT_TRUE(StepUntil([&] { return burner->State && !burner->Processing; }, 5.0f));
}

// The kitchen's screen at a desktop size and at common phone sizes: with an
// egg in the right hand and the milk jug in the left over the mixing bowl
// (two actions stacked up the right edge), each hand's pointer on a knob or
// a door, a toast slid in and a line on the dialogue bar, every control is
// on the screen, big enough for a thumb and clear of the others; and every
// text, the longest labels and recipe lines included, keeps to its place.
class KitchenLayoutTest : public KitchenSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    std::pair<int, int> ScreenSize() const override { return GetParam(); }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(KitchenLayoutTest, ControlsSitOnScreenApartAndTextsFit) {
    const auto [w, h] = GetParam();
    using CN = salon::content::ControlNames;
    using K = KitchenControls;
    StandAndLook({-1.1f, 0, 1.85f}, Named("Egg")->transform().position());
    ASSERT_TRUE(TapOn(CN::PickRight));
    ASSERT_TRUE(StepUntil([&] { return hands->rightHandOccupied; }, 5.0f));
    StandAndLook({-1.1f, 0, 1.85f}, Named("Milk Jug")->transform().position());
    ASSERT_TRUE(TapOn(CN::PickLeft));
    ASSERT_TRUE(StepUntil([&] { return hands->leftHandOccupied; }, 5.0f));
    StandAndLook({-1.1f, 0, 1.85f}, Named("MixingBowl")->transform().position() + Vec3{0, 0.1f, 0});
    ASSERT_TRUE(StepUntil([&] { return Shown(K::CrackEgg) && Shown(K::Pour); }, 2.0f));

    salon::WarningText::warning->ShowWarning("Next Customer Is Waiting For You", 3.0f);
    salon::Dialogue::DLG->UpdateDlg("Crack two eggs into the bowl");
    StepSeconds(1.0f);
    const std::vector<const char*> shown = {CN::Joystick, CN::PickRight, CN::PickLeft,  CN::Toaster,
                                            CN::DialogueBar, K::RecipeCard,  K::BackToSalon, K::CrackEgg,
                                            K::Pour,         K::RightKnob,   K::LeftDoor};
    // The pick buttons and the pointers' own buttons follow what each
    // pointer aims at: shown here as a pickable, a knob and a door would
    // show them, for this frame's look.
    for (const char* n : {CN::PickRight, CN::PickLeft, K::RightKnob, K::LeftDoor}) Named(n)->SetActive(true);
    std::vector<engine::Rect> rects;
    for (const char* n : shown) {
        GameObject* o = Named(n);
        ASSERT_NE(o, nullptr) << n;
        EXPECT_TRUE(o->activeInHierarchy()) << n;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0) << n;
        EXPECT_GE(r.y, 0) << n;
        EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << n;
        EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << n;
        if (o->GetComponent<engine::Button>()) EXPECT_GE(std::min(r.width, r.height), 48.0f) << n;
        rects.push_back(r);
    }
    // A toast is drawn over the corner of the recipe card for its few
    // seconds, and read there; nothing else may touch anything.
    auto meantToOverlap = [&](size_t i, size_t j) {
        const std::string a = shown[i], b = shown[j];
        return (a == CN::Toaster && b == K::RecipeCard) || (a == K::RecipeCard && b == CN::Toaster);
    };
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (!meantToOverlap(i, j)) EXPECT_FALSE(Overlap(rects[i], rects[j])) << shown[i] << " overlaps " << shown[j];

    const int checked = salon::test::ExpectTextsFitTheirBoxes(engine);
    EXPECT_GT(checked, 20) << "the action labels and the recipe card at least";
}

INSTANTIATE_TEST_SUITE_P(Screens, KitchenLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{1334, 750}, std::pair{1024, 768}));

}  // namespace
