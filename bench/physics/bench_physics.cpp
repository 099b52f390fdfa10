// Physics costs of the haircut scene.
//
// A head-sized sphere carries 8,000 small static trigger boxes (hair
// pieces). Four kinematic blades sweep through the hair shell on circles,
// as the cutting tools do in barber mode. The step benchmark times one
// fixed physics step with its trigger callbacks (goal: 0.3 ms), with the
// head still and with the head turning and nodding every step (goal: at
// most twice the still head's step); the ray benchmark casts pointer-style
// rays at the head (goal: 1,000,000 per second), and the ray after a change
// times one ray right after nothing, a cut piece or the whole head moved
// (the moved head's ray: at most twice the unchanged one's).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

constexpr int kPieces = 8000;
constexpr float kHeadRadius = 0.1f;
constexpr float kShell = 0.012f;  // hair stands this far off the scalp

struct HairCounter final : Component {
    static inline long long enters = 0;
    static inline long long exits = 0;
    static inline long long stays = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct HairScene {
    Engine engine;
    PhysicsWorld* world = nullptr;
    GameObject* head = nullptr;
    std::vector<BoxCollider*> pieces;
    std::vector<GameObject*> blades;

    HairScene() {
        Log::SetEcho(false);
        world = InstallServices(engine, TestServiceSettings()).physics;
        engine.Build([&] {
            head = engine.CreateObject("head");
            head->AddComponent<SphereCollider>()->SetRadius(kHeadRadius);
            // An even spread over the sphere (golden-angle spiral).
            const float golden = kPi * (3.0f - std::sqrt(5.0f));
            for (int i = 0; i < kPieces; ++i) {
                float y = 1.0f - 2.0f * (i + 0.5f) / kPieces;
                float r = std::sqrt(1.0f - y * y);
                float a = golden * i;
                Vec3 n{r * std::cos(a), y, r * std::sin(a)};
                GameObject* piece = engine.CreateObject("hair", &head->transform());
                piece->transform().SetPosition(n * (kHeadRadius + kShell * 0.5f));
                piece->transform().SetRotation(Quat::LookRotation(n));
                auto* box = piece->AddComponent<BoxCollider>();
                box->SetSize({0.005f, 0.005f, kShell});
                box->SetIsTrigger(true);
                pieces.push_back(box);
                piece->AddComponent<HairCounter>();
            }
            for (int i = 0; i < 4; ++i) {
                GameObject* blade = engine.CreateObject("blade");
                blade->AddComponent<Rigidbody>()->SetIsKinematic(true);
                auto* box = blade->AddComponent<BoxCollider>();
                box->SetSize({0.002f, 0.02f, 0.04f});
                box->SetIsTrigger(true);
                blades.push_back(blade);
            }
        });
        Pose(0, false);
        // Let the broadphase settle the static pieces into its fixed tree.
        for (int i = 0; i < 4; ++i) world->FixedStep(0.02f);
    }

    // The head's pose at a step: still, or turning and nodding as a
    // customer does; the blades circle the head where it is.
    Quat HeadTurn(long long step, bool moving) const {
        if (!moving) return Quat::identity();
        const float t = 0.02f * static_cast<float>(step);
        return Quat::Euler(8.0f * std::sin(2.1f * t), 25.0f * std::sin(0.9f * t), 0);
    }
    void Pose(long long step, bool headMoving) {
        const Quat turn = HeadTurn(step, headMoving);
        if (headMoving) head->transform().SetLocalRotation(turn);
        for (size_t i = 0; i < blades.size(); ++i) {
            float angle = 0.05f * static_cast<float>(step) + 1.57f * static_cast<float>(i);
            float height = -0.06f + 0.04f * static_cast<float>(i);
            float ring = std::sqrt(kHeadRadius * kHeadRadius - height * height) + kShell * 0.5f;
            Vec3 p{ring * std::cos(angle), height, ring * std::sin(angle)};
            blades[i]->transform().SetPosition(turn * p);
            blades[i]->transform().SetRotation(turn * Quat::LookRotation(Vec3{-std::sin(angle), 0, std::cos(angle)}));
        }
    }
};

void HairStep(benchmark::State& state, bool headMoving) {
    HairScene scene;
    long long step = 0;
    HairCounter::enters = HairCounter::stays = HairCounter::exits = 0;
    size_t overlaps = 0;
    for (auto _ : state) {
        scene.Pose(++step, headMoving);
        scene.world->FixedStep(0.02f);
        overlaps += scene.world->overlapCount();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["overlaps"] = static_cast<double>(overlaps) / steps;
    state.counters["enters"] = static_cast<double>(HairCounter::enters) / steps;
    state.counters["stays"] = static_cast<double>(HairCounter::stays) / steps;
}
void BM_HairStepWithBlades(benchmark::State& state) { HairStep(state, false); }
void BM_HairStepWithBladesHeadMoving(benchmark::State& state) { HairStep(state, true); }
BENCHMARK(BM_HairStepWithBlades)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HairStepWithBladesHeadMoving)->Unit(benchmark::kMicrosecond);

// A step with the blades parked away from the head: the floor cost of 8,000
// static triggers.
void BM_HairStepIdle(benchmark::State& state) {
    HairScene scene;
    for (GameObject* b : scene.blades) b->transform().SetPosition({1, 1, 1});
    for (auto _ : state) scene.world->FixedStep(0.02f);
}
BENCHMARK(BM_HairStepIdle)->Unit(benchmark::kMicrosecond);

void BM_RaycastHairScene(benchmark::State& state) {
    HairScene scene;
    const bool triggers = state.range(0) != 0;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    constexpr int kRays = 4096;
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        Vec3 from = Vec3{u(rng), u(rng), u(rng)}.normalized() * 0.5f;
        Vec3 at = Vec3{u(rng), u(rng), u(rng)} * 0.12f;
        rays.push_back(Ray{from, at - from});
    }
    RaycastHit hit;
    // The first cast builds the static ray tree; that is set-up, not a ray.
    scene.world->Raycast(rays[0], 1.0f, hit);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += scene.world->Raycast(rays[i++ & (kRays - 1)], 1.0f, hit, LayerMask::kEverything, triggers);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastHairScene)->Arg(1)->Arg(0)->ArgName("hitTriggers");

// A ray right after the hair changed: nothing (the floor), one piece cut
// off (its collider goes and a shorter one comes back in its place), or the
// whole head moved and turned and the world brought up to it. The same
// pointer rays as above, through the hair at the head.
enum class HairChange { Nothing, Recut, HeadMoved };

void RaycastAfterHairChange(benchmark::State& state, HairChange change) {
    HairScene scene;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Many rays, so that each meets other pieces as a turning head's rays
    // do and no case is timed on pieces it keeps in cache.
    constexpr int kRays = 1 << 16;
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        Vec3 from = Vec3{u(rng), u(rng), u(rng)}.normalized() * 0.5f;
        Vec3 at = Vec3{u(rng), u(rng), u(rng)} * 0.12f;
        rays.push_back(Ray{from, at - from});
    }
    RaycastHit hit;
    // Set-up: the tree built, and the head moved once so that its hair is
    // known to move with it.
    scene.head->transform().SetPosition({0.001f, 0, 0});
    scene.world->SyncTransforms();
    scene.world->Raycast(rays[0], 1.0f, hit);
    size_t k = 0, hits = 0;
    for (auto _ : state) {
        ++k;
        if (change == HairChange::Recut) {
            BoxCollider* piece = scene.pieces[k % scene.pieces.size()];
            piece->SetSize({0.005f, 0.005f, (k & 1) ? kShell * 0.5f : kShell});
        } else if (change == HairChange::HeadMoved) {
            const float t = 0.02f * static_cast<float>(k);
            scene.head->transform().SetPositionAndRotation(
                {0.002f * std::sin(t), 0.001f * std::sin(1.3f * t), 0},
                Quat::Euler(8.0f * std::sin(2.1f * t), 25.0f * std::sin(0.9f * t), 0));
            scene.world->SyncTransforms();
        }
        hits += scene.world->Raycast(rays[k & (kRays - 1)], 1.0f, hit);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void BM_RaycastAfterHairChange(benchmark::State& state, HairChange change) { RaycastAfterHairChange(state, change); }
BENCHMARK_CAPTURE(BM_RaycastAfterHairChange, nothing, HairChange::Nothing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaycastAfterHairChange, recut, HairChange::Recut)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaycastAfterHairChange, head_moved, HairChange::HeadMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
