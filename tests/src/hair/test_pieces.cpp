// Hair pieces under the tools: scissor strokes slicing generated strands,
// foam before the razor, pieces removed and revealed, and the helpers that
// arrange a style.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/hair/HairStyleGenerator.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjectSlicer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Slider.h"
#include "src/common/AccuracyCalculator.h"
#include "src/common/Tags.h"
#include "src/hair/CheckHairTris.h"
#include "src/hair/Clipping.h"
#include "src/hair/CuttingProgressHandler.h"
#include "src/hair/ExampleUseof_MeshCut.h"
#include "src/hair/FoamChecker.h"
#include "src/hair/HairScript.h"
#include "src/hair/HairStyle.h"
#include "src/hair/Scissor.h"
#include "src/hair/SetHairHierarchy.h"
#include "src/hair/Trimmer.h"
#include "src/hair/Triggerr1.h"
#include "src/hair/Razor.h"
#include "tests/src/hair/HairStageTest.h"

namespace salon {
namespace {

using engine::Vec2;
using engine::Vec3;

class PieceTest : public testing::HairStageTest {
protected:
    content::BuiltHairStyle Hair(int strands, int patches = 0) {
        content::HairStyleRecipe r;
        r.name = "TestStyle";
        r.seed = 5;
        r.strands = strands;
        r.length = 0.14f;
        r.stylingPieces = 20;
        r.shavingPatches = patches;
        auto built = content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default());
        built.root->SetActive(true);
        return built;
    }
    int Measure(const content::BuiltHairStyle& h) const { return h.style->accuracyCalculator.CalculateTrisCount(); }
    int FallingPieces() const {
        int n = 0;
        for (const auto& o : engine.objects())
            if (o->alive() && o->name() == "Strand" && o->GetComponent<engine::Rigidbody>()) ++n;
        return n;
    }
    // A downward scissor stroke on the left of the head, seen from the left.
    void ScissorStrokeDown(float height, int frames = 18, float pxPerFrame = 9.0f) {
        Grab(*stage.scissor);
        MoveTo(ScreenOf(Vec3{-0.115f, height, 0.0f}), 12);  // slow: no cut on the way
        Stroke({0, -pxPerFrame}, frames);
        Release();
        Step(130);
    }
};

TEST_F(PieceTest, AFastScissorStrokeSlicesStrandsAndTheirTipsFallAway) {
    auto hair = Hair(900);
    content::LookAtSide(stage, 0);
    content::ShowOnly(stage, stage.scissor);
    Step();
    auto& calc = hair.style->accuracyCalculator;
    calc.AssignTotalTrisCount();
    const int before = Measure(hair);
    ASSERT_GT(before, 0);

    ScissorStrokeDown(0.05f, 18);
    const auto slices = Traced("slice");
    ASSERT_GT(slices.size(), 10u);
    EXPECT_LT(Measure(hair), before);

    // What stays is the root side: every strand still has its pivot at the
    // scalp inside what is left, and its trigger is what is left.
    int checked = 0;
    for (const auto& ref : calc.RemovingHairs) {
        engine::GameObject* strand = ref.get();
        const auto& mesh = *strand->GetComponent<engine::MeshFilter>()->sharedMesh();
        if (mesh.vertices.size() == 22) continue;  // uncut: 11 pairs along the spine
        float nearest = 1.0f;
        for (const Vec3& v : mesh.vertices) nearest = std::min(nearest, v.magnitude());
        EXPECT_LT(nearest, 0.01f);
        EXPECT_EQ(strand->GetComponent<engine::MeshCollider>()->sharedMesh().get(), &mesh);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

// A cut splits the triangles it crosses, and the piece that stays can hold
// more triangles than it had: a trim of the tip must still count as what it
// took, the share of the strand's starting triangles now gone.
TEST_F(PieceTest, ACutCountsTheShareOfTheStartingTrianglesItTook) {
    // A strip of three square-ended segments up +y, two triangles each.
    auto strip = std::make_shared<engine::Mesh>();
    for (int k = 0; k <= 3; ++k)
        for (float x : {-0.005f, 0.005f}) strip->vertices.push_back({x, 0.01f * static_cast<float>(k), 0.0f});
    std::vector<uint32_t> tris;
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
        tris.insert(tris.end(), {a, c, d, a, d, b});
    }
    strip->SetTriangles(tris);
    engine::GameObject* piece = engine.CreateObject("Strand");
    piece->AddComponent<engine::MeshFilter>()->SetMesh(strip);
    AccuracyCalculator calc;
    calc.RemovingHairs.emplace_back(piece);
    calc.AssignTotalTrisCount();
    ASSERT_EQ(calc.totalTrisCount, 18);

    struct Cut {
        float height;     // where the blade crosses, the tip above it falling
        int measure;      // indices of the starting triangles left
        const char* why;
    };
    const Cut cuts[] = {
        {0.029f, 17, "a tenth of the last segment trimmed"},
        {0.0245f, 15, "again, lower: what is left of the trimmed piece"},
        {0.015f, 9, "half the strand"},
        {0.015f, 9, "the same plane again takes nothing more"},
        {0.004f, 2, "down to under a seventh"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.why);
        const size_t before = piece->GetComponent<engine::MeshFilter>()->sharedMesh()->indexCount();
        auto [kept, tip] = engine::SliceObject(*piece, {0, c.height, 0}, {0, 1, 0}, nullptr);
        if (tip) engine.Destroy(tip);
        const size_t after = piece->GetComponent<engine::MeshFilter>()->sharedMesh()->indexCount();
        if (&c == &cuts[0]) EXPECT_GT(after, before) << "the trim left more triangles than the strand had";
        EXPECT_EQ(calc.CalculateTrisCount(), c.measure);
    }
    // Switched off, it counts for nothing.
    piece->SetActive(false);
    EXPECT_EQ(calc.CalculateTrisCount(), 0);
}

TEST_F(PieceTest, CutTipsFallLieOnWhatIsUnderThemFadeAndAreGone) {
    auto hair = Hair(900);
    content::LookAtSide(stage, 0);
    content::ShowOnly(stage, stage.scissor);
    // A lap under the left side of the head, as the caped customer's is.
    engine::GameObject* lap = engine.CreateObject("Lap");
    lap->transform().SetPosition({-0.1f, -0.5f, 0.0f});
    lap->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    const float lapTop = -0.45f;
    Step();
    // Tips of an earlier scene went with it.
    ASSERT_EQ(Clipping::LiveCount(), 0u);
    const size_t objectsBefore = engine.objects().size();
    Grab(*stage.scissor);
    MoveTo(ScreenOf(Vec3{-0.115f, 0.05f, 0.0f}), 12);
    Stroke({0, -9}, 18);
    Release();
    ASSERT_GT(FallingPieces(), 0);
    // They fall straight down through the world, not carried by the head
    // when it turns away.
    std::vector<std::pair<engine::GameObject*, Vec3>> tips;
    for (const auto& o : engine.objects())
        if (o->alive() && o->GetComponent<Clipping>()) tips.emplace_back(o.get(), o->transform().position());
    ASSERT_EQ(Clipping::LiveCount(), tips.size());
    std::erase_if(tips, [](const std::pair<engine::GameObject*, Vec3>& t) { return t.first->GetComponent<Clipping>()->settled(); });
    ASSERT_FALSE(tips.empty());
    stage.head->transform().SetRotation(engine::Quat::Euler(10, 40, 0));
    Step(5);
    for (const auto& [tip, was] : tips) {
        if (tip->GetComponent<Clipping>()->settled()) continue;
        const Vec3 now = tip->transform().position();
        EXPECT_EQ(tip->transform().parent(), nullptr);
        EXPECT_NEAR(now.x, was.x, 1e-5f);
        EXPECT_NEAR(now.z, was.z, 1e-5f);
        EXPECT_LT(now.y, was.y);
    }
    // Landed on the lap they lie still, flat and whole, with no body left
    // for the world to move.
    StepSeconds(1.0f);
    EXPECT_EQ(FallingPieces(), 0);
    tips.clear();
    for (const auto& o : engine.objects())
        if (o->alive() && o->GetComponent<Clipping>()) tips.emplace_back(o.get(), o->transform().position());
    for (const auto& [tip, was] : tips) {
        ASSERT_TRUE(tip->alive());
        const Clipping* c = tip->GetComponent<Clipping>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->settled());
        EXPECT_FALSE(c->fading());
        EXPECT_TRUE(tip->GetComponent<engine::MeshRenderer>()->enabled());
        const auto& mesh = *tip->GetComponent<engine::MeshFilter>()->sharedMesh();
        float lo = 1e9f, hi = -1e9f;
        for (const Vec3& v : mesh.vertices) {
            const float y = tip->transform().TransformPoint(v).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        // Those cut over the crown too: they fall past the head they grew on.
        EXPECT_NEAR(lo, lapTop, 0.01f);
        // Lying down, however the strand curved over the head.
        EXPECT_LT(hi - lo, 0.025f);
    }
    // A few seconds on they shrink away, and then nothing of them is left.
    StepSeconds(3.0f);
    for (const auto& [tip, was] : tips)
        if (tip->alive()) EXPECT_TRUE(tip->GetComponent<Clipping>()->fading());
    StepSeconds(1.5f);
    EXPECT_EQ(Clipping::LiveCount(), 0u);
    size_t strands = 0;
    for (const auto& o : engine.objects()) strands += o->alive() && o->GetComponent<Clipping>() ? 1 : 0;
    EXPECT_EQ(strands, 0u);
    EXPECT_LE(engine.objects().size(), objectsBefore);
}

TEST_F(PieceTest, TipsWithNothingUnderThemOrPastTheLimitFadeAllTheSame) {
    auto hair = Hair(900);
    content::LookAtSide(stage, 0);
    content::ShowOnly(stage, stage.scissor);
    Step();
    // Stroke after stroke with no floor: the oldest start going once too
    // many lie about, and none falls for ever.
    for (float h : {0.08f, 0.05f, 0.02f, -0.01f}) {
        Grab(*stage.scissor);
        MoveTo(ScreenOf(Vec3{-0.115f, h, 0.0f}), 12);
        Stroke({0, -9}, 18);
        Release();
        EXPECT_LE(Clipping::LiveCount(), Clipping::kMostAtOnce + 20);
    }
    StepSeconds(6.0f);
    EXPECT_EQ(Clipping::LiveCount(), 0u);
}

TEST_F(PieceTest, TheBladeSlicesOnlyWhileTheScissorsAreDragged) {
    struct Case {
        bool dragging;
        bool slices;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.dragging ? "dragging" : "not dragging");
        engine::Trace::ClearCaptured();
        auto hair = Hair(600);
        content::LookAtSide(stage, 0);
        content::ShowOnly(stage, stage.scissor);
        Step();
        // The blade swept through the hair by hand, switched on as a stroke would.
        Global::cut = c.dragging;
        stage.scissor->TriggeringCollidersState(true);
        for (int i = 0; i < 30; ++i) {
            stage.scissor->transform().SetPosition({-0.115f, 0.06f - 0.004f * static_cast<float>(i), 0.0f});
            Step();
        }
        stage.scissor->TriggeringCollidersState(false);
        Global::cut = false;
        EXPECT_EQ(!Traced("slice").empty(), c.slices);
        hair.root->SetActive(false);
        Step();
    }
}

TEST_F(PieceTest, BrushFoamsEachPatchOnceThenTheRazorBecomesPickableAndShavesThem) {
    auto hair = Hair(50, 3);
    auto* rack = engine.CreateObject("RackRazor");
    auto* gate = engine.CreateObject("FoamGate")->AddComponent<FoamChecker>();
    gate->threshold = 3;
    gate->razor = rack;
    content::LookAtSide(stage, 0);
    content::ShowOnly(stage, stage.brush);
    Step();
    ASSERT_EQ(FoamChecker::foam.get(), gate);

    std::vector<Triggerr1*> left;
    for (auto* p : hair.patches)
        if (p->transform().position().x < 0) left.push_back(p);
    ASSERT_EQ(left.size(), 3u);

    // Two passes of the brush over the three left patches.
    Grab(*stage.brush);
    for (int pass = 0; pass < 2; ++pass)
        for (auto* p : left) MoveTo(ScreenOf(p->transform().position()), 8);
    Release();
    Step(130);
    EXPECT_EQ(gate->FoamCount, 3);
    EXPECT_EQ(Traced("foam").size(), 3u);
    for (auto* p : left) {
        EXPECT_FALSE(p->generateParticles);
        EXPECT_EQ(p->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Foam");
    }
    Step();
    EXPECT_TRUE(gate->applied);
    EXPECT_TRUE(rack->CompareTag(Tags::Pickable));

    // The razor takes them off with downward strokes.
    content::ShowOnly(stage, stage.razor);
    Step();
    Grab(*stage.razor);
    for (auto* p : left) {
        MoveTo(ScreenOf(p->transform().position() + Vec3{0, 0.03f, 0}), 8);
        Stroke({0, -8}, 8);
    }
    Release();
    for (auto* p : left) EXPECT_FALSE(p->gameObject().activeSelf());
}

// On the styles that call for them, the short hair only the trimmer takes
// and the patches the razor shaves hold a share of the cut: a player who
// leaves them gets no more than the rest, whatever the scissors do; one who
// takes them off gets their share, though the pieces are only switched off.
TEST_F(PieceTest, EveryToolHasItsShareOfTheStylesThatCallForIt) {
    struct Case {
        const char* style;
        float trimmerAtLeast, trimmerAtMost;
        bool patches;
    };
    const Case cases[] = {
        {"Crop", 0.25f, 0.6f, false},
        {"Bob", 0.005f, 0.1f, false},
        {"Undercut", 0.08f, 0.45f, true},
        {"Mane", 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        content::HairStyleRecipe r;
        for (const content::HairStyleRecipe& k : content::StandardHairStyles())
            if (k.name == c.style) r = k;
        ASSERT_EQ(r.name, c.style);
        r.strands /= 4;  // as thin as a customer's in the salon
        auto hair = content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default());
        auto& calc = hair.style->accuracyCalculator;
        calc.AssignTotalTrisCount();
        const float total = static_cast<float>(calc.totalTrisCount);
        for (engine::GameObject* t : hair.trimmerPieces) t->SetActive(false);
        const float trimmed = 1.0f - static_cast<float>(calc.CalculateTrisCount()) / total;
        EXPECT_GE(trimmed, c.trimmerAtLeast);
        EXPECT_LE(trimmed, c.trimmerAtMost);
        for (Triggerr1* p : hair.patches) p->gameObject().SetActive(false);
        const float tools = 1.0f - static_cast<float>(calc.CalculateTrisCount()) / total;
        EXPECT_EQ(tools > trimmed, c.patches) << "the shaving patches count too";
        // The strands alone, cut to nothing, leave the tools' share standing.
        for (engine::GameObject* t : hair.trimmerPieces) t->SetActive(true);
        for (Triggerr1* p : hair.patches) p->gameObject().SetActive(true);
        for (const auto& piece : calc.RemovingHairs)
            if (piece->name() == "Strand") piece->GetComponent<engine::MeshFilter>()->sharedMesh()->SetTriangles({});
        EXPECT_NEAR(static_cast<float>(calc.CalculateTrisCount()) / total, tools, 1e-4f);
        hair.root->SetActive(false);
    }
}

TEST_F(PieceTest, WithThresholdZeroTheRazorIsPickableAtOnce) {
    auto* rack = engine.CreateObject("RackRazor");
    auto* gate = engine.CreateObject("FoamGate")->AddComponent<FoamChecker>();
    gate->razor = rack;
    Step();
    EXPECT_TRUE(gate->applied);
    EXPECT_TRUE(rack->CompareTag(Tags::Pickable));
}

TEST_F(PieceTest, RemovingAndRevealingTagsAreReadIndependently) {
    struct Case {
        std::vector<std::string> removing, revealing;
        bool active, shown;
    };
    const Case cases[] = {
        {{content::kTrimmerTag}, {}, false, false},
        {{}, {content::kTrimmerTag}, true, true},
        {{content::kTrimmerTag}, {content::kTrimmerTag}, false, true},
        {{content::kRazorTag}, {content::kScissorTag}, true, false},
    };
    content::ShowOnly(stage, stage.trimmer);
    Step();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto* piece = engine.CreateObject("Piece" + std::to_string(n++));
        piece->transform().SetPosition({0.0f, 0.0f, 0.112f});
        piece->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.01f, 0.01f, 0.01f}));
        piece->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
        auto* box = piece->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.01f, 0.01f, 0.01f});
        auto* hs = piece->AddComponent<HairScript>();
        hs->HairTags = c.removing;
        hs->HairTagsNot = c.revealing;
        Grab(*stage.trimmer);
        MoveTo(ScreenOf(Vec3{0.0f, 0.0f, 0.11f}), 10);
        Stroke({0, 0}, 3);
        Release();
        Step(130);
        EXPECT_EQ(piece->activeSelf(), c.active);
        EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->enabled(), c.shown);
        piece->SetActive(false);
    }
}

TEST_F(PieceTest, StylingPiecesShowForFiveSecondsThenHide) {
    auto hair = Hair(50);
    Step();
    auto styled = hair.style->accuracyCalculator.StylingHaris;
    ASSERT_FALSE(styled.empty());
    StepSeconds(4.8f);
    EXPECT_TRUE(styled[0]->GetComponent<engine::MeshRenderer>()->enabled());
    StepSeconds(0.4f);
    for (auto& s : styled) EXPECT_FALSE(s->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(PieceTest, ATuftedStyleGathersEachTuftUnderItsAnchorAndShortGroupsAreLogged) {
    content::HairStyleRecipe r;
    r.name = "Tufted";
    r.strands = 400;
    r.tufts = true;
    r.stylingPieces = 0;
    auto hair = content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default());
    hair.root->SetActive(true);
    std::vector<Vec3> before;
    for (auto& s : hair.style->accuracyCalculator.RemovingHairs) before.push_back(s->transform().position());
    Step();
    auto* setter = hair.multiMesh[0]->GetComponent<SetHairHierarchy>();
    ASSERT_TRUE(setter);
    engine::Transform& first = *setter->hairs[0];
    for (int i = 0; i < setter->length; ++i) {
        // Its own strand plus one from each other group.
        EXPECT_EQ(first.GetChild(i)->childCount(), 4);
    }
    for (int g = 1; g < 4; ++g) EXPECT_EQ(setter->hairs[static_cast<size_t>(g)]->childCount(), 0);
    // Moving keeps every strand where it was on the head.
    size_t k = 0;
    for (auto& s : hair.style->accuracyCalculator.RemovingHairs)
        EXPECT_LT(Vec3::Distance(s->transform().position(), before[k++]), 1e-5f);

    auto* bad = engine.CreateObject("Broken")->AddComponent<SetHairHierarchy>();
    for (int g = 0; g < 4; ++g) bad->hairs.emplace_back(&engine.CreateObject("G", &bad->transform())->transform());
    engine.CreateObject("Only", bad->hairs[0].get());
    Step();
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("hold 0 pieces, not 2000") != std::string::npos;
    }));
}

TEST_F(PieceTest, CheckTrisHidesAPieceWithThirtyIndicesOrFewer) {
    struct Case {
        int indices;
        bool active;
    };
    for (const Case c : {Case{30, false}, Case{33, true}, Case{0, false}}) {
        auto* piece = engine.CreateObject("Stub");
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        std::vector<uint32_t> tris;
        for (int i = 0; i < c.indices; ++i) tris.push_back(static_cast<uint32_t>(i % 3));
        mesh->SetTriangles(tris);
        piece->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        auto* check = piece->AddComponent<CheckHairTris>();
        Step();
        check->CheckTris();
        EXPECT_EQ(piece->activeSelf(), c.active) << c.indices;
    }
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l == "Hair Stub mesh count is : 33"; }));
}

TEST_F(PieceTest, CuttingProgressFadesAndFillsOnlyUpwardsAndKeepsItsValue) {
    Global::Level = 1;
    auto hairMat = std::make_shared<engine::Material>("LevelHair");
    hairMat->SetColor("_TintColor", {0.5f, 0.4f, 0.3f, 0.2f});
    auto* slider = engine.CreateObject("Progress")->AddComponent<engine::Slider>();
    auto* progress = engine.CreateObject("Cutting")->AddComponent<CuttingProgressHandler>();
    progress->cuttingHariMaterials = {nullptr, hairMat};
    progress->progressSlider = slider;
    Step();
    EXPECT_FLOAT_EQ(hairMat->GetColor("_TintColor").a, 1.0f);
    progress->CustomTriggerEnter();
    float last = slider->value();
    for (int i = 0; i < 240; ++i) {
        Step();
        EXPECT_GE(slider->value(), last);
        last = slider->value();
    }
    EXPECT_GT(last, 0.2f);
    EXPECT_LT(last, 1.0f);
    EXPECT_LT(hairMat->GetColor("_TintColor").a, 0.8f);
    progress->CustomTriggerExit();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), last);
}

}  // namespace
}  // namespace salon
