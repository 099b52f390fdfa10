// The staff kitchen as a player finds it: every station placed and wired,
// nothing offered before the hands hold something, and its controls working
// the actions when tapped where they sit on the screen.

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/kitchen/KitchenControls.h"
#include "content/kitchen/RecipeCard.h"
#include "content/screen/ControlNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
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

namespace {

using engine::GameObject;
using engine::Vec3;
using salon::content::KitchenControls;

class KitchenSceneTest : public salon::testing::GameFixture {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        salon::RegisterScenes(engine, {});
        ASSERT_TRUE(engine.scenes().LoadNow("Kitchen"));
        Step(2);
        walker = engine.FindObjectOfType<salon::FirstPersonController>();
        hands = engine.FindObjectOfType<salon::ChefController>();
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(hands, nullptr);
    }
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

}  // namespace
