#pragma once
// A barber-mode stage for hair tests: the head, the camera, the tools and
// the touch dispatcher, driven by fingers as a player would.

#include <string>

#include "content/hair/BarberStage.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/frontend/Global.h"
#include "src/hair/FoamBrush.h"
#include "src/hair/Instrument.h"
#include "tests/support/GameFixture.h"

namespace salon::testing {

class HairStageTest : public GameFixture {
protected:
    HairStageTest() {
        engine::Screen::SetSize(800, 600);
        Global::ResetForTests();
        stage = content::BuildBarberStage(engine);
    }
    ~HairStageTest() override { Global::ResetForTests(); }

    engine::Vec2 ScreenOf(const engine::Vec3& world) const {
        engine::Vec3 s = stage.camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    engine::Vec2 ScreenOf(const Instrument& tool) const { return ScreenOf(tool.transform().position()); }

    // Grabs the tool with finger 0 (it starts following next frame).
    void Grab(const Instrument& tool) {
        finger = ScreenOf(tool);
        TouchDown(0, finger);
        Step();
    }
    // Moves the held finger by `delta` pixels per frame for `frames` frames.
    void Stroke(engine::Vec2 delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            finger += delta;
            TouchMove(0, finger);
            Step();
        }
    }
    void MoveTo(engine::Vec2 to, int frames) { Stroke((to - finger) / static_cast<float>(frames), frames); }
    void Release() {
        TouchUp(0);
        Step();
    }

    content::BarberStage stage;
    engine::Vec2 finger;
};

}  // namespace salon::testing
