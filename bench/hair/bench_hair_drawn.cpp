// The barber view drawn: a generated style on the modelled head, seen from
// behind at the orbit camera's distance, drawn offscreen at 1280x720 on the
// software renderer, with the hair drawn as strands (fibres, soft edges,
// highlights along the grain) or as plain lit strips. Real time of one
// frame; the two shadings in one run give the strands' share of it.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "content/hair/BarberStage.h"
#include "content/hair/HairStyleGenerator.h"
#include "content/hair/HeadMesh.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/Services.h"

namespace {

void BM_BarberViewDrawn(benchmark::State& state) {
    const bool strands = state.range(1) != 0;
    engine::Log::SetEcho(false);
    engine::Random::Seed(3);
    engine::Engine engine;
    engine::ServiceSettings s = engine::TestServiceSettings();
    s.display.width = 1280;
    s.display.height = 720;
    s.display.noRender = false;
    engine::Renderer* renderer = engine::InstallServices(engine, s).renderer;
    if (renderer->isNull()) {
        state.SkipWithError(("no GL: " + renderer->fallbackReason()).c_str());
        return;
    }
    salon::content::BarberStage stage = salon::content::BuildBarberStage(engine);
    for (engine::Transform* t : stage.toolHolder->transform().children()) t->gameObject().SetActive(false);
    engine::GameObject* sun = engine.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({50, 25, 0});
    sun->AddComponent<engine::Light>();
    stage.head->AddComponent<engine::MeshFilter>()->SetSharedMesh(salon::content::BuildHeadMesh());
    stage.head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Face", engine::ShadingKind::Lit));

    // The style as a level of density 1 grows it.
    salon::content::HairStyleRecipe r = salon::content::StandardHairStyles()[static_cast<size_t>(state.range(0))];
    r.strands = std::max(200, r.strands / 4);
    salon::content::HairMaterials materials = salon::content::HairMaterials::Default();
    if (!strands)
        for (engine::MaterialPtr* m : {&materials.hair, &materials.styling}) (*m)->shading = engine::ShadingKind::Lit;
    salon::content::BuiltHairStyle hair = salon::content::BuildHairStyle(engine, stage.head->transform(), r, materials);
    hair.root->SetActive(true);
    salon::content::LookAtSide(stage, 3, 0.42f);
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetLabel(r.name + (strands ? " strands" : " plain"));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Styles by their place in StandardHairStyles(): the bob and the mane.
BENCHMARK(BM_BarberViewDrawn)
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->ArgNames({"style", "strands"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

