/*
 * Tests derive from PhysicsTest, build a scene with Box(), attach listeners with Record(), advance
 * it with Steps() and read the callbacks with Take(). The listeners share the fixture's one log,
 * so lines from different objects stand in the order the callbacks arrived, and Take() empties it.
 */
#pragma once
// A small scene kit for the physics tests: an engine stepping 0.02 s frames
// (one fixed step each) and a component that writes down every trigger
// callback it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/services/Services.h"

namespace physics_test {

using namespace engine;

struct Recorder final : Component {
    // Must be set before the first callback, since Write() dereferences it unchecked; Record()
    // does so right after adding the component.
    std::vector<std::string>* log = nullptr;
    // Gives lines such as "zone enter bunch", the receiver first, which tests match as exact text.
    void Write(const char* what, Collider& other) { log->push_back(name() + " " + what + " " + other.name()); }
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Log::SetEcho(false);
        engine.SetFixedDeltaTime(0.02f);
    }
    ~PhysicsTest() override { Log::SetEcho(true); }

    PhysicsWorld& world() { return *services.physics; }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }

    // pos is in world space even under a parent: a leg placed at y 1.75 under a table at y 2 sits
    // 0.25 below it.
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->transform().SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return o;
    }

    Recorder* Record(GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }

    // Everything logged since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    Engine engine;
    // Must stay declared after engine, because members are initialised in that order and this one
    // uses it.
    Services services = InstallServices(engine, TestServiceSettings());
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
