#pragma once
// A small kitchen for the action tests: the walking player of the hand
// tests with the toaster and the dialogue bar, two extra cameras below the
// arms (as the kitchen's rig has), the animator parameters the hand clips
// use, and a worktop straight ahead that both pointers aim at. Objects are
// put in a hand by a real reach, as the pick button would.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/WarningText.h"
#include "tests/src/interaction/HandsScene.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {

class KitchenScene : public HandsScene {
protected:
    // The player with its messages; `extra` runs inside the same build, so
    // what it adds to the arms wakes with them.
    template <class F>
    void BuildKitchen(F&& extra) {
        Build(false);
        engine.Build([&] {
            engine::Canvas* c = engine::CreateCanvas(engine, "Messages");
            engine::GameObject* t = engine::CreateUIObject(engine, "Toaster", &c->transform(), {400, 60});
            auto* toaster = t->AddComponent<WarningText>();
            toaster->text = engine::CreateText(engine, "ToastText", &t->transform(), "", {400, 60});
            auto* tw = t->AddComponent<engine::TweenPosition>();
            tw->duration = 0.2f;
            toaster->tween = tw;
            engine::GameObject* d = engine::CreateUIObject(engine, "DialogueBar", &c->transform());
            auto* dlg = d->AddComponent<Dialogue>();
            dlg->dlgTxt = engine::CreateText(engine, "Line", &d->transform(), "", {600, 80});
            for (const char* name : {"Camera1", "Camera2"}) {
                engine::GameObject* cam = engine.CreateObject(name, &player.arms->transform());
                cam->transform().SetLocalPosition(-player.arms->transform().localPosition());
                cam->AddComponent<engine::Camera>();
            }
            for (const char* trigger : {"R_BreakEgg", "L_BreakEgg"})
                player.animator->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
            player.animator->AddParameter("BeaterRunning", engine::AnimatorControllerParameterType::Bool);
            worktop = MakeBox("Worktop", {0.0f, 1.6f, 1.2f}, {1.4f, 0.6f, 0.2f});
            // The arms woke with the player; what the test adds to them
            // wakes when they come back, once its fields are set.
            player.arms->SetActive(false);
            extra();
            player.arms->SetActive(true);
        });
        Step(2);
    }

    // A pickable within easy reach of one hand: a trigger for the hand, a
    // drawn box, and a smaller solid box for falling.
    Pickable* Item(const std::string& name, bool left, float height = 1.25f) {
        engine::GameObject* obj = engine.CreateObject(name);
        obj->SetTag(Tags::Pickable);
        obj->transform().SetPosition({left ? -0.26f : 0.26f, height, 0.6f});
        auto* trigger = obj->AddComponent<engine::BoxCollider>();
        trigger->SetSize({0.12f, 0.12f, 0.12f});
        trigger->SetIsTrigger(true);
        obj->AddComponent<engine::BoxCollider>()->SetSize({0.08f, 0.08f, 0.08f});
        obj->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.08f, 0.08f, 0.08f}));
        obj->AddComponent<engine::MeshRenderer>();
        return obj->AddComponent<Pickable>();
    }

    // Reaches for the object with one hand and waits until it is held and
    // the pick's fade back has run out (a fade still running would share
    // the weight with whatever the test starts next).
    bool Hold(bool left, Pickable* p) {
        engine::RaycastHit hit;
        hit.collider = p->gameObject().GetComponent<engine::Collider>();
        hit.point = p->transform().position();
        if (left) hands().LeftPick(hit);
        else hands().Pick(hit);
        return StepUntil([&] { return left ? hands().leftHandOccupied : hands().rightHandOccupied; }, 6.0f) &&
               StepUntil([&] { return (left ? hands().leftHandPWeight : hands().rightHandPWeight) <= 0.01f; }, 6.0f) &&
               (Step(2), true);
    }

    // A hand target in the player's space with a tilt tween, as the
    // kitchen's carriers, scoops and bottles have.
    engine::Transform* HandTarget(const std::string& name, float tilt) {
        engine::GameObject* t = engine.CreateObject(name, &player.body->transform());
        auto* tw = t->AddComponent<engine::TweenRotation>();
        tw->from = {0, 0, 0};
        tw->to = {0, 0, tilt};
        tw->duration = 0.3f;
        tw->ignoreTimeScale = false;
        tw->SetEnabled(false);
        return &t->transform();
    }

    engine::Vec3 AimPoint(bool left) const { return (left ? player.leftPointer : player.rightPointer)->getHit().point; }
    int KitchenLines(const salon::testing::Json& fields) const {
        return static_cast<int>(CountTraced("kitchen", fields));
    }

    engine::GameObject* worktop = nullptr;
};

}  // namespace salon::testing
