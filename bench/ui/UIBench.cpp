// The cost of one frame of user interface: dispatching a touch over a
// screen of elements (held, or tapped so that every frame looks for what is
// under it), and building the draw list of a few hundred images and texts
// (the game rebuilds it every frame).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// n panels, each an image with a button and a short label, plus a filled ring.
void BuildScreen(Engine& e, int n) {
    Canvas* c = CreateCanvas(e, "Canvas");
    for (int i = 0; i < n; ++i) {
        Vec2 pos{static_cast<float>((i % 20) * 40 - 380), static_cast<float>((i / 20) * 30 - 280)};
        Image* img = CreateImage(e, "Panel", &c->transform(), {36, 26}, pos, {0.5f, 0.5f, 0.9f, 1});
        img->gameObject().AddComponent<Button>();
        Text* t = CreateText(e, "Label", &img->transform(), "Item " + std::to_string(i), {36, 26}, 10);
        t->alignment = TextAnchor::MiddleCenter;
        Image* ring = CreateImage(e, "Ring", &img->transform(), {10, 10});
        ring->type = Image::Type::Filled;
        ring->SetFillAmount(0.37f);
    }
}

// The engine as a test has it, on an 800 x 600 screen.
ServiceSettings OnSmallScreen() {
    ServiceSettings s = TestServiceSettings();
    s.display.width = 800;
    s.display.height = 600;
    return s;
}

void BM_BuildDrawList(benchmark::State& state) {
    Engine e;
    UISystem& ui = *InstallServices(e, OnSmallScreen()).ui;
    BuildScreen(e, static_cast<int>(state.range(0)));
    DrawList2D dl;
    for (auto _ : state) {
        dl.Clear();
        ui.BuildDrawList(dl);
        benchmark::DoNotOptimize(dl.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(dl.vertices.size());
    state.counters["batches"] = static_cast<double>(dl.batches.size());
}
BENCHMARK(BM_BuildDrawList)->Arg(100)->Arg(400);

void BM_FrameWithTouch(benchmark::State& state) {
    Engine e;
    InstallServices(e, OnSmallScreen());
    BuildScreen(e, static_cast<int>(state.range(0)));
    InputFrame held;
    held.fingers.push_back({0, {401, 301}});
    for (auto _ : state) {
        Input::Feed(held);
        e.Step(1.0f / 60);
    }
}
BENCHMARK(BM_FrameWithTouch)->Arg(100)->Arg(400);

// Taps: every frame a touch begins or ends, so every frame finds what lies
// under it (the walk of the whole screen).
void BM_FrameWithTap(benchmark::State& state) {
    Engine e;
    InstallServices(e, OnSmallScreen());
    BuildScreen(e, static_cast<int>(state.range(0)));
    InputFrame down, up;
    down.fingers.push_back({0, {401, 301}});
    up.fingers.push_back({0, {401, 301}, true});
    bool pressed = false;
    for (auto _ : state) {
        Input::Feed(pressed ? up : down);
        pressed = !pressed;
        e.Step(1.0f / 60);
    }
}
BENCHMARK(BM_FrameWithTap)->Arg(100)->Arg(400);

}  // namespace
}  // namespace engine
