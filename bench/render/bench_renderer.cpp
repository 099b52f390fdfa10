// Drawing a head of 20,000 small hair pieces offscreen at 1280x720 on the
// software renderer: frame rate and draw calls per material and camera, for a
// still scene, a turning head, and a haircut that hides pieces every frame;
// and the front end alone, building the frame's records for that head.
// SALON_BENCH_FRAME=path saves the last frame as PNG for a look.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

enum class Motion { Still, TurningHead, Cutting };

struct HeadScene {
    Engine engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    GameObject* head = nullptr;
    std::vector<GameObject*> pieces;
    std::vector<MaterialPtr> materials;

    HeadScene(int count, int materialCount) {
        Log::SetEcho(false);
        Random::Seed(3);
        ServiceSettings services = TestServiceSettings();
        services.display.width = 1280;
        services.display.height = 720;
        services.display.noRender = false;
        renderer = InstallServices(engine, services).renderer;
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -2.2f});
        camera = cam->AddComponent<Camera>();
        engine.CreateObject("sun")->AddComponent<Light>()->transform().SetEulerAngles({40, 30, 0});
        for (int m = 0; m < materialCount; ++m)
            materials.push_back(
                std::make_shared<Material>("hair", ShadingKind::Lit, Color::HSVToRGB(0.08f + 0.1f * m, 0.7f, 0.6f)));
        std::vector<MeshPtr> shapes;
        for (int s = 0; s < 16; ++s) shapes.push_back(MakeCubeMesh({0.012f, 0.05f + 0.004f * s, 0.012f}));
        head = engine.CreateObject("head");
        // Pieces spread over the upper part of a sphere, standing on it.
        for (int i = 0; i < count; ++i) {
            float u = (i + 0.5f) / count;
            float polar = std::acos(1.0f - 1.3f * u);
            float az = i * 2.39996323f;
            Vec3 n{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
            GameObject* p = engine.CreateObject("piece", &head->transform());
            p->transform().SetLocalPosition(n * 0.8f);
            p->transform().SetLocalRotation(Quat::FromToRotation(Vec3::up(), n));
            p->AddComponent<MeshFilter>()->SetSharedMesh(shapes[static_cast<size_t>(i) % shapes.size()]);
            p->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(i) % materials.size()]);
            pieces.push_back(p);
        }
    }
};

void BM_HairHead(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto motion = static_cast<Motion>(state.range(1));
    HeadScene scene(count, 1);
    if (scene.renderer->isNull()) {
        state.SkipWithError(("no GL: " + scene.renderer->fallbackReason()).c_str());
        return;
    }
    scene.engine.Step(1.0f / 60.0f);  // first frame merges every batch
    size_t next = 0;
    for (auto _ : state) {
        if (motion == Motion::TurningHead) scene.head->transform().Rotate({0, 1.0f, 0});
        if (motion == Motion::Cutting && next < scene.pieces.size()) scene.pieces[next++]->SetActive(false);
        scene.engine.Step(1.0f / 60.0f);
    }
    const RenderStats& st = scene.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["perMaterialCamera"] = st.maxPerMaterialAndCamera();
    state.counters["triangles"] = st.triangles;
    if (const char* path = std::getenv("SALON_BENCH_FRAME"); path && motion == Motion::Still)
        scene.renderer->SaveLastFrame(path);
}
BENCHMARK(BM_HairHead)
    ->ArgsProduct({{20000},
                   {static_cast<int>(Motion::Still), static_cast<int>(Motion::TurningHead),
                    static_cast<int>(Motion::Cutting)}})
    ->ArgNames({"pieces", "motion"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Four hair materials share the head: calls stay per material.
void BM_HairHeadFourMaterials(benchmark::State& state) {
    HeadScene scene(20000, 4);
    if (scene.renderer->isNull()) {
        state.SkipWithError("no GL");
        return;
    }
    scene.engine.Step(1.0f / 60.0f);
    for (auto _ : state) scene.engine.Step(1.0f / 60.0f);
    const RenderStats& st = scene.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["perMaterialCamera"] = st.maxPerMaterialAndCamera();
}
BENCHMARK(BM_HairHeadFourMaterials)->Unit(benchmark::kMillisecond)->UseRealTime();

// The records of one frame, without drawing them: the front end's share of
// a frame, for a still head and one that turns (every world matrix moves).
void BM_BuildFrameRecords(benchmark::State& state) {
    const auto motion = static_cast<Motion>(state.range(0));
    HeadScene scene(20000, 1);
    FrameBuilder builder;
    RenderFrame frame;
    FrameSettings settings;
    settings.width = 1280;
    settings.height = 720;
    builder.Build(scene.engine, settings, nullptr, frame);
    for (auto _ : state) {
        if (motion == Motion::TurningHead) scene.head->transform().Rotate({0, 1.0f, 0});
        builder.Build(scene.engine, settings, nullptr, frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    state.counters["records"] = static_cast<double>(frame.meshes.size());
}
BENCHMARK(BM_BuildFrameRecords)
    ->Arg(static_cast<int>(Motion::Still))
    ->Arg(static_cast<int>(Motion::TurningHead))
    ->ArgName("motion")
    ->Unit(benchmark::kMicrosecond);

// The first frame of a fresh head: every batch merged from scratch.
void BM_MergeAllBatches(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<HeadScene>(20000, 1);
        state.ResumeTiming();
        scene->engine.Step(1.0f / 60.0f);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeAllBatches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
