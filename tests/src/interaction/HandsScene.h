#pragma once
// A small walking scene for hand tests: the walking player (arms rig, hands
// controller, pointers and HUD) looking down +z from the origin, scissors
// lying on a rack within reach straight ahead, and a counter tagged
// "Dropable" below them. Stepped at a fixed frame time; the pick button is
// pressed by a tap on it, as a player would.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/interaction/platform/WalkingPlayer.h"
#include "tests/support/GameFixture.h"

namespace salon::testing {

class HandsScene : public GameFixture {
protected:
    HandsScene() {
        engine::Screen::SetSize(800, 600);
        Tags::Register();
    }

    // Builds the player and, unless told otherwise, the rack and counter.
    void Build(bool props = true) {
        player = BuildWalkingPlayer(engine);
        if (props) {
            engine.Build([&] {
                rack = engine.CreateObject("Rack");
                rack->transform().SetPosition({0.0f, 1.6f, 1.1f});
                scissors = MakePickable("Scissors", &rack->transform(), {}, 90.0f);
                counter = MakeBox("Counter", {0.0f, 0.85f, 1.0f}, {1.2f, 0.1f, 0.8f});
                counter->SetTag(Tags::Dropable);
            });
        }
        Step();
    }

    // A pickable with a trigger for the hand and a smaller solid box for falling.
    Pickable* MakePickable(const std::string& name, engine::Transform* parent, engine::Vec3 local, float yaw = 0.0f) {
        engine::GameObject* obj = engine.CreateObject(name, parent);
        obj->SetTag(Tags::Pickable);
        obj->transform().SetLocalPosition(local);
        obj->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* trigger = obj->AddComponent<engine::BoxCollider>();
        trigger->SetSize({0.25f, 0.08f, 0.25f});
        trigger->SetIsTrigger(true);
        obj->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.05f, 0.2f});
        return obj->AddComponent<Pickable>();
    }
    engine::GameObject* MakeBox(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
        engine::GameObject* obj = engine.CreateObject(name);
        obj->transform().SetPosition(at);
        obj->AddComponent<engine::BoxCollider>()->SetSize(size);
        return obj;
    }

    ChefController& hands() { return *player.hands; }
    engine::Transform& camera() { return player.camera->transform(); }
    // Pitches the view (degrees, positive looks down) as the touch pad would.
    void Look(float pitchDown) {
        player.controller->holdCamera = true;
        camera().SetLocalEulerAngles({pitchDown, 0.0f, 0.0f});
    }
    // Taps the centre of a button on the screen.
    bool TapButton(engine::Button* b) {
        if (!b || !b->gameObject().activeInHierarchy()) return false;
        auto* rt = b->gameObject().GetComponent<engine::RectTransform>();
        Tap(rt->screenRect().center(), 5);
        return true;
    }
    bool PressRightPick() { return TapButton(player.rightPickBtn.get()); }
    bool PressLeftPick() { return TapButton(player.leftPickBtn.get()); }
    bool RightButtonShown() const { return player.rightPickBtn->gameObject().activeSelf(); }

    // Picks the scissors with the right hand through the button.
    bool PickScissors() {
        Step(2);
        if (!PressRightPick()) return false;
        return StepUntil([&] { return hands().rightHandOccupied; }, 6.0f);
    }

    WalkingPlayer player;
    engine::GameObject* rack = nullptr;
    Pickable* scissors = nullptr;
    engine::GameObject* counter = nullptr;
};

}  // namespace salon::testing
