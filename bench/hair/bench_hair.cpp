// A barber-mode frame with the scissors dragged down through the densest
// hairstyle: input, the tool's drag, physics with its trigger callbacks, and
// every slice the blade makes. Nothing is drawn; this is the game's logic
// and physics on one core. The style is grown at several strand counts (its
// own is 8,000) to show how the frame scales, with one side cuttable as in
// the game or all four, and with the customer's head still or turning and
// nodding every frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/hair/BarberStage.h"
#include "content/hair/HairStyleGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "engine/services/Services.h"
#include "src/hair/HairStyle.h"
#include "src/hair/Scissor.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

class Stage {
public:
    Stage(bool allSidesCuttable, int strands, bool headMoving)
        : allSides_(allSidesCuttable), strands_(strands), headMoving_(headMoving) {
        engine::Log::SetEcho(false);
        engine::ServiceSettings services = engine::TestServiceSettings();
        services.display.width = 800;
        services.display.height = 600;
        engine::InstallServices(e_, services);
        stage_ = salon::content::BuildBarberStage(e_);
        salon::content::ShowOnly(stage_, stage_.scissor);
        salon::content::LookAtSide(stage_, 0);
        Regrow();
    }

    // A fresh mane: the old one is destroyed and a new one settles in.
    void Regrow() {
        if (hair_.root) e_.Destroy(hair_.root);
        auto recipes = salon::content::StandardHairStyles();
        salon::content::HairStyleRecipe recipe = recipes.back();
        recipe.strands = strands_;
        hair_ = salon::content::BuildHairStyle(e_, stage_.head->transform(), recipe,
                                               salon::content::HairMaterials::Default());
        hair_.root->SetActive(true);
        if (allSides_)
            for (int s = 0; s < 4; ++s) {
                hair_.multiMesh[static_cast<size_t>(s)]->SetActive(true);
                hair_.singleMesh[static_cast<size_t>(s)]->SetActive(false);
            }
        Frames(3);
        stroke_ = 0;
        grown_.clear();
        for (const auto& ref : hair_.style->accuracyCalculator.RemovingHairs) {
            const engine::GameObject* s = ref.get();
            const auto* f = s ? s->GetComponent<engine::MeshFilter>() : nullptr;
            grown_.push_back(f ? f->sharedMesh().get() : nullptr);
        }
    }

    // Puts the finger on the scissors and carries them, slowly, to the top of
    // the next stroke's line on the left of the head.
    void BeginStroke() {
        const float zs[] = {0.0f, -0.03f, 0.03f, -0.06f, 0.06f, -0.015f, 0.015f, -0.045f, 0.045f};
        const float z = zs[stroke_ % 9];
        ++stroke_;
        finger_ = Screen(stage_.scissor->transform().position());
        Touch(finger_, false);
        Frames(1);
        const Vec2 top = Screen({-0.115f, 0.08f, z});
        for (int i = 1; i <= 12; ++i) {
            Touch(finger_ + (top - finger_) * (static_cast<float>(i) / 12.0f), false);
            Frames(1);
        }
        finger_ = top;
    }
    // One frame of the fast downward stroke: what is measured. Kept out of
    // line, and its last call not made a jump, so that a profiler finds this
    // frame on the stack of everything it does.
    [[gnu::noinline]] void CutFrame() {
        finger_.y -= 9.0f;
        Touch(finger_, false);
        Frames(1);
        benchmark::ClobberMemory();
    }
    void EndStroke() {
        Touch(finger_, true);
        Frames(1);
        engine::Input::Feed(engine::InputFrame{});
        Frames(120);  // back at rest, cut tips gone
    }
    int strokes() const { return stroke_; }
    // Strands cut at least once since the mane grew: a cut strand holds a
    // mesh other than the one it grew with.
    int CutStrands() const {
        int n = 0;
        size_t i = 0;
        for (const auto& ref : hair_.style->accuracyCalculator.RemovingHairs) {
            const engine::Mesh* grown = i < grown_.size() ? grown_[i] : nullptr;
            ++i;
            if (const engine::GameObject* s = ref.get())
                if (const auto* f = s->GetComponent<engine::MeshFilter>(); f && f->sharedMesh().get() != grown) ++n;
        }
        return n;
    }
    int pieces() const { return hair_.pieces; }

private:
    Vec2 Screen(const Vec3& w) const {
        Vec3 s = stage_.camera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    void Touch(Vec2 at, bool lifted) {
        engine::InputFrame f;
        f.fingers = {{0, at, lifted, false}};
        engine::Input::Feed(f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (headMoving_) {
                // A customer looking about: a slow turn and a small nod.
                const float t = kFrame * static_cast<float>(++frame_);
                stage_.head->transform().SetLocalRotation(
                    engine::Quat::Euler(6.0f * std::sin(2.3f * t), 15.0f * std::sin(0.8f * t), 0));
            }
            e_.Step(kFrame);
        }
    }

    bool allSides_;
    int strands_;
    bool headMoving_;
    long long frame_ = 0;
    engine::Engine e_;
    salon::content::BarberStage stage_;
    salon::content::BuiltHairStyle hair_;
    Vec2 finger_;
    int stroke_ = 0;
    std::vector<const engine::Mesh*> grown_;  // each strand's mesh as grown, in RemovingHairs order
};

void RunCutting(benchmark::State& state, bool allSides, bool headMoving) {
    Stage stage(allSides, static_cast<int>(state.range(0)), headMoving);
    const int kCutFrames = 22;
    int frameInStroke = kCutFrames;
    long long frames = 0, cut = 0;
    for (auto _ : state) {
        if (frameInStroke == kCutFrames) {
            state.PauseTiming();
            if (stage.strokes() > 0) {
                stage.EndStroke();
                if (stage.strokes() == 9) {
                    cut += stage.CutStrands();
                    stage.Regrow();
                }
            }
            stage.BeginStroke();
            frameInStroke = 0;
            state.ResumeTiming();
        }
        stage.CutFrame();
        ++frameInStroke;
        ++frames;
    }
    cut += stage.CutStrands();
    state.counters["pieces"] = stage.pieces();
    state.counters["strands_cut_per_frame"] = frames ? static_cast<double>(cut) / static_cast<double>(frames) : 0.0;
}

// The game's layout: one cutting side as separate pieces, the others merged.
void BM_ScissorFrame_DensestStyle_OneSide(benchmark::State& state) { RunCutting(state, false, false); }
// Every side's pieces live at once: all the strands are trigger volumes.
void BM_ScissorFrame_DensestStyle_AllSides(benchmark::State& state) { RunCutting(state, true, false); }
// The game's layout with the head turning and nodding all the while.
void BM_ScissorFrame_DensestStyle_OneSide_HeadMoving(benchmark::State& state) { RunCutting(state, false, true); }

BENCHMARK(BM_ScissorFrame_DensestStyle_OneSide)
    ->ArgName("strands")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(396);
BENCHMARK(BM_ScissorFrame_DensestStyle_AllSides)
    ->ArgName("strands")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(396);
BENCHMARK(BM_ScissorFrame_DensestStyle_OneSide_HeadMoving)
    ->ArgName("strands")
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(396);

}  // namespace
