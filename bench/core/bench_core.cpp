// Frame cost of the object model and of waiting sequences, and the cost of
// finding components by type.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

constexpr int kObjects = 10000;

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    for (int i = 0; i < kObjects; ++i) e.CreateObject("o")->AddComponent<Spinner>();
    e.Step(0.016f);
    for (auto _ : state) e.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    // The floor: the same components, their Update called through a plain
    // loop of virtual calls with no engine in between.
    Log::SetEcho(false);
    Engine e;
    std::vector<Component*> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(e.CreateObject("o")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (Component* o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {};

Sequence WaitLong() {
    for (;;) co_await Seconds(1000.0f);
}

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    auto* w = e.CreateObject("w")->AddComponent<Waiter>();
    for (int i = 0; i < kObjects; ++i) w->StartSequence(WaitLong());
    e.Step(0.016f);
    for (auto _ : state) e.Step(0.016f);
    state.counters["sequences"] = static_cast<double>(e.liveSequenceCount());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Unit(benchmark::kMicrosecond);

// Looking up the one component of a kind among many objects (a controller
// found by a customer every frame), and every component of another kind;
// the objects carry a plain component and a Spinner each.
struct Controller : Component {};

void BM_FindObjectOfType(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    for (int i = 0; i < kObjects; ++i) e.CreateObject("o")->AddComponent<Spinner>();
    e.CreateObject("player")->AddComponent<Controller>();
    for (auto _ : state) benchmark::DoNotOptimize(e.FindObjectOfType<Controller>());
}
BENCHMARK(BM_FindObjectOfType)->Unit(benchmark::kMicrosecond);

void BM_FindObjectsOfType(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    for (int i = 0; i < kObjects; ++i) e.CreateObject("o")->AddComponent<Spinner>();
    for (auto _ : state) benchmark::DoNotOptimize(e.FindObjectsOfType<Spinner>().size());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);

}  // namespace
