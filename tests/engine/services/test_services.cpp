// The engine set up as the game sets it up, and an engine missing services.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/PrefsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using salon::testing::LogCapture;

namespace {

TEST(Services, EveryServiceIsInstalledAndFoundByItsLookUp) {
    // InstallServices hands back the pointers it installed, and each look-up on the same engine
    // must return that very pointer. A look-up that quietly built a second instance would fail the
    // comparison.
    Engine e;
    const Services s = InstallServices(e, TestServiceSettings());
    EXPECT_EQ(Renderer::Of(e), s.renderer);
    // With the test settings both the renderer and the audio mixer are expected to be the null
    // ones.
    EXPECT_TRUE(s.renderer->isNull());
    EXPECT_EQ(InputSystem::Of(e), s.input);
    EXPECT_EQ(UISystem::Of(e), s.ui);
    EXPECT_EQ(PhysicsWorld::Of(e), s.physics);
    EXPECT_EQ(AnimatorSystem::Of(e), s.animator);
    EXPECT_EQ(RenderWorld::Of(e), s.renderWorld);
    EXPECT_EQ(AudioSystem::Of(e), s.audio);
    EXPECT_STREQ(s.audio->mixerName(), "null");
    EXPECT_EQ(e.Get<PrefsService>(), s.prefs);
}

// Components whose service is not there do without it: each missing service
// is reported once by name, nothing is made behind their back, and the
// frame goes on.
TEST(Services, ComponentsWithoutTheirServiceReportItOnceAndGoOn) {
    LogCapture log;
    Engine e;
    // Two objects carry the same components, so a report made per component would be counted twice
    // and fail the check for one.
    for (int i = 0; i < 2; ++i) {
        GameObject* o = e.CreateObject("thing");
        o->AddComponent<BoxCollider>();
        o->AddComponent<Camera>();
        o->AddComponent<Canvas>();
        o->AddComponent<Animator>();
        auto* speaker = o->AddComponent<AudioSource>();
        // The explicit Play() below is then the only start asked for.
        speaker->playOnAwake = false;
        speaker->clip = AudioClip::Silence("hum", 1.0f);
        speaker->Play();
    }
    // Several frames are stepped because a report repeated each frame would push the counts past
    // one.
    for (int i = 0; i < 3; ++i) e.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -5}, {0, 0, 1}}));
    for (const char* service : {"PhysicsWorld", "RenderWorld", "UISystem", "AnimatorSystem", "AudioSystem"})
        EXPECT_EQ(log.Count(std::string("missing service ") + service), 1) << service << "\n" << log.Dump();
    // Five names are in the list above, so a total of five also proves that the failed raycast
    // logged nothing more.
    EXPECT_EQ(log.count(), 5u) << log.Dump();
    // Asked last, after components, frames and a raycast have all had the chance to create a world
    // on demand.
    EXPECT_EQ(e.Get<PhysicsWorld>(), nullptr);
    EXPECT_EQ(e.Get<RenderWorld>(), nullptr);
}

}  // namespace
