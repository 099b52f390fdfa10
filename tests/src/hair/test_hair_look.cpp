// Hair as it is drawn: what the generated strands carry for the drawing
// (their number, grain, taper and tint, kept through a cut), locks, the
// natural colours customers come in, and the styles on the modelled head
// drawn offscreen. With SALON_HAIR_LOOK_DIR set the last writes its
// pictures there (every style from each side, before and after a cut, and
// a sheet of them all) for anyone looking at the hair.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/hair/BarberStage.h"
#include "content/hair/HairStyleGenerator.h"
#include "content/hair/HeadMesh.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjectSlicer.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/Png.h"
#include "src/frontend/Global.h"
#include "src/hair/HairStyle.h"
#include "tests/src/hair/HairStageTest.h"
#include "tests/support/GoldenImage.h"

namespace salon {
namespace {

using engine::Vec3;

constexpr int kW = 320, kH = 240;

// ----- what the strands carry

class StrandBuild : public testing::HairStageTest {
protected:
    content::BuiltHairStyle Grow(float clumping, int strands = 600) {
        content::HairStyleRecipe r;
        r.name = "Look";
        r.seed = 9;
        r.strands = strands;
        r.length = 0.14f;
        r.stylingPieces = 0;
        r.clumping = clumping;
        return content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default());
    }
    static std::vector<engine::GameObject*> Strands(const content::BuiltHairStyle& h) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* side : h.multiMesh)
            for (engine::Transform* t : side->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    static const engine::Mesh& MeshOf(const engine::GameObject& o) {
        return *o.GetComponent<engine::MeshFilter>()->sharedMesh();
    }
};

TEST_F(StrandBuild, AStrandRunsRootToTipNarrowingWithItsOwnNumberAndTintAndKeepsThemWhenCut) {
    content::BuiltHairStyle h = Grow(0.6f);
    std::set<int> numbers;
    for (engine::GameObject* s : Strands(h)) {
        const engine::Mesh& m = MeshOf(*s);
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        const int number = static_cast<int>(std::floor(m.uv.front().x));
        numbers.insert(number);
        for (size_t k = 0; k < m.vertices.size(); ++k) {
            EXPECT_EQ(m.uv[k].x, static_cast<float>(number + static_cast<int>(k % 2))) << "one number across";
            EXPECT_EQ(m.colors[k].a, 0.0f) << "drawn as fibres";
        }
        // Pairs of vertices down the strip: v grows from 0 to 1 and the
        // strip narrows to a fine tip.
        const size_t pairs = m.vertices.size() / 2;
        EXPECT_EQ(m.uv[0].y, 0.0f);
        EXPECT_NEAR(m.uv[m.uv.size() - 1].y, 1.0f, 1e-5f);
        for (size_t k = 1; k < pairs; ++k) EXPECT_GT(m.uv[2 * k].y, m.uv[2 * k - 2].y);
        const float root = (m.vertices[1] - m.vertices[0]).magnitude();
        const float tip = (m.vertices[2 * pairs - 1] - m.vertices[2 * pairs - 2]).magnitude();
        EXPECT_LT(tip, root * 0.3f);
    }
    EXPECT_GT(numbers.size(), 100u) << "neighbours tell apart";

    // The scalp under the hair is drawn solid.
    const engine::Transform* scalp = h.root->transform().Find("Scalp");
    ASSERT_NE(scalp, nullptr);
    for (const engine::Color& c : MeshOf(scalp->gameObject()).colors) EXPECT_EQ(c.a, 1.0f);

    // Cut through the middle, the part left on the head keeps the strand's
    // number and tint: its cut end is drawn as the rest of it is.
    int cut = 0;
    for (engine::GameObject* s : Strands(h)) {
        const engine::Mesh before = MeshOf(*s);
        const Vec3 root = s->transform().position();
        const Vec3 tipAt = s->transform().TransformPoint(before.vertices.back());
        auto [kept, tip] = engine::SliceObject(*s, (root + tipAt) * 0.5f, tipAt - root, nullptr);
        if (!kept) continue;
        ++cut;
        const engine::Mesh& after = MeshOf(*kept);
        const float number = std::floor(before.uv.front().x);
        float darkest = 1.0f;
        for (const engine::Color& c : before.colors) darkest = std::min({darkest, c.r, c.g, c.b});
        for (size_t k = 0; k < after.vertices.size(); ++k) {
            EXPECT_GE(after.uv[k].x, number);
            EXPECT_LE(after.uv[k].x, number + 1.0f);
            EXPECT_EQ(after.colors[k].a, 0.0f);
            EXPECT_GE(std::min({after.colors[k].r, after.colors[k].g, after.colors[k].b}), darkest - 1e-4f);
        }
    }
    EXPECT_GT(cut, 100);
}

TEST_F(StrandBuild, NeighbouringStrandsGatherIntoLocksTowardTheirTips) {
    // The mean distance from each tip to the nearest other tip, and the same
    // for the roots: locks bring tips together, roots stay where they grew.
    const auto spread = [&](float clumping, bool tips) {
        content::BuiltHairStyle h = Grow(clumping);
        std::vector<Vec3> at;
        for (engine::GameObject* s : Strands(h)) {
            const engine::Mesh& m = MeshOf(*s);
            at.push_back(s->transform().TransformPoint(tips ? (m.vertices[m.vertices.size() - 1] +
                                                               m.vertices[m.vertices.size() - 2]) * 0.5f
                                                            : (m.vertices[0] + m.vertices[1]) * 0.5f));
        }
        h.root->SetActive(false);
        double sum = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            float best = 1e9f;
            for (size_t j = 0; j < at.size(); ++j)
                if (i != j) best = std::min(best, (at[i] - at[j]).magnitude());
            sum += best;
        }
        return sum / static_cast<double>(at.size());
    };
    EXPECT_NEAR(spread(0.6f, false), spread(0.0f, false), spread(0.0f, false) * 0.02) << "roots";
    EXPECT_LT(spread(0.6f, true), spread(0.0f, true) * 0.7) << "tips";
}

// ----- the colours customers come in

TEST(HairColour, EveryDrawIsANaturalHairColourAndTheRangeHasEachKind) {
    int black = 0, brown = 0, red = 0, blonde = 0, grey = 0;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i)
        for (float lightness : {0.0f, 0.5f, 1.0f})
            for (float warmth : {0.0f, 0.5f, 1.0f}) {
                const engine::Color c = HairStyle::NaturalColour(static_cast<float>(i) / kSteps, lightness, warmth);
                const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                const float sat = hi > 0 ? (hi - lo) / hi : 0;
                SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b);
                EXPECT_EQ(c.a, 1.0f);
                // Blacks, browns, reds, blondes and greys all run red over
                // green over blue, greys nearly even; nothing is a neon.
                EXPECT_TRUE(c.r >= c.g && c.g >= c.b) << "a hue hair has";
                EXPECT_LT(sat, 0.85f);
                EXPECT_LE(hi, 0.96f);
                if (hi < 0.13f) ++black;
                else if (sat < 0.12f) ++grey;
                else if (c.r > 1.8f * c.g) ++red;
                else if (hi > 0.6f) ++blonde;
                else ++brown;
            }
    EXPECT_GT(black, 0);
    EXPECT_GT(grey, 0);
    EXPECT_GT(red, 0);
    EXPECT_GT(blonde, 0);
    EXPECT_GT(brown, black) << "browns are the most common";
}

TEST_F(StrandBuild, ACustomerComesInWithANaturalColourUnlessTheContentGaveOne) {
    content::BuiltHairStyle drawn = Grow(0.6f, 50);
    content::BuiltHairStyle given = Grow(0.6f, 50);
    const engine::Color own{0.3f, 0.6f, 0.9f, 1};
    given.style->color = own;
    given.style->colourChosen = true;
    drawn.root->SetActive(true);
    given.root->SetActive(true);
    Step();
    ASSERT_TRUE(drawn.style->colourChosen);
    const engine::Color c = drawn.style->hairMaterial->color;
    EXPECT_TRUE(c.r >= c.g && c.g >= c.b) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(given.style->hairMaterial->color.b, own.b);
    EXPECT_EQ(given.style->color.g, own.g);
}

// ----- drawn

class HairLook : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        Global::ResetForTests();
        engine::ServiceSettings s = engine::TestServiceSettings();
        s.display.width = kW;
        s.display.height = kH;
        s.display.noRender = false;
        renderer = engine::InstallServices(engine, s).renderer;
        ASSERT_FALSE(renderer->isNull()) << "no offscreen GL: " << renderer->fallbackReason();
        engine::Random::Seed(3);
        stage = content::BuildBarberStage(engine);
        stage.camera->backgroundColor = {0.55f, 0.5f, 0.5f, 1};
        // The salon's light: warm daylight from behind the barber, a bright ambient.
        engine::GameObject* sun = engine.CreateObject("Sun");
        sun->transform().SetLocalEulerAngles({50, 25, 0});
        auto* light = sun->AddComponent<engine::Light>();
        light->color = {1.0f, 0.96f, 0.88f, 1};
        if (auto* world = engine::RenderWorld::Of(engine)) world->ambientLight = {0.52f, 0.50f, 0.50f, 1};
        content::HeadLook look;
        stage.head->AddComponent<engine::MeshFilter>()->SetSharedMesh(content::BuildHeadMesh(look));
        stage.head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>("Face", engine::ShadingKind::Lit));
        // Only the head and its hair: the tools stay out of the pictures.
        for (engine::Transform* t : stage.toolHolder->transform().children()) t->gameObject().SetActive(false);
    }
    void TearDown() override {
        engine.Shutdown();
        Global::ResetForTests();
        engine::Log::SetEcho(true);
    }

    // The style as a level of density 1 grows it on a customer.
    content::BuiltHairStyle Grow(content::HairStyleRecipe r, const engine::Color* colour = nullptr) {
        r.strands = std::max(200, r.strands / 4);
        content::BuiltHairStyle built =
            content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default());
        if (colour) {
            built.style->color = *colour;
            built.style->colourChosen = true;
        }
        built.root->SetActive(true);
        engine.Step(1.0f / 60.0f);
        return built;
    }

    // Every strand of the cuttable side cut by a level plane at `height`
    // above the head's centre; the tips are thrown away.
    static void CutSide(const content::BuiltHairStyle& h, float height) {
        std::vector<engine::GameObject*> strands;
        for (engine::Transform* t : h.multiMesh[0]->transform().children()) strands.push_back(&t->gameObject());
        for (engine::GameObject* s : strands) {
            const Vec3 root = s->transform().position();
            if (root.y < height) continue;
            auto [kept, tip] = engine::SliceObject(*s, {0, height, 0}, Vec3::down(), nullptr);
            if (tip) tip->SetActive(false);
        }
    }

    engine::RgbaImage Look(int side, const std::string& name) {
        content::LookAtSide(stage, side, 0.42f);
        engine.Step(1.0f / 60.0f);
        engine::RgbaImage img;
        EXPECT_TRUE(renderer->ReadLastFrame(img));
        if (const char* dir = std::getenv("SALON_HAIR_LOOK_DIR"))
            engine::WritePngFile(std::string(dir) + "/" + name + ".png", img);
        return img;
    }

    // Pictures put side by side at half size, for the look directory.
    void AddToSheet(const engine::RgbaImage& img, int column, int row) {
        const int w = kW / 2, h = kH / 2;
        if (sheet.width == 0) {
            sheet.width = w * 5;
            sheet.height = h * 4;
            sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += img.rgba[((static_cast<size_t>(2 * y + k / 2)) * img.width + 2 * x + k % 2) * 4 + c];
                    sheet.rgba[((static_cast<size_t>(row * h + y)) * sheet.width + column * w + x) * 4 + c] =
                        static_cast<uint8_t>(sum / 4);
                }
    }

    engine::RgbaImage sheet;
    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
    content::BarberStage stage;
};

TEST_F(HairLook, EveryStyleFromEachSideBeforeAndAfterACut) {
    if (!std::getenv("SALON_HAIR_LOOK_DIR")) GTEST_SKIP() << "pictures for looking at: set SALON_HAIR_LOOK_DIR";
    const char* sides[4] = {"left", "right", "front", "back"};
    int row = 0;
    for (const content::HairStyleRecipe& r : content::StandardHairStyles()) {
        SCOPED_TRACE(r.name);
        content::BuiltHairStyle h = Grow(r);
        for (int side = 0; side < 4; ++side) AddToSheet(Look(side, r.name + "-" + sides[side]), side, row);
        CutSide(h, 0.02f);
        AddToSheet(Look(0, r.name + "-left-cut"), 4, row);
        h.root->SetActive(false);
        ++row;
    }
    if (const char* dir = std::getenv("SALON_HAIR_LOOK_DIR")) engine::WritePngFile(std::string(dir) + "/sheet.png", sheet);
}


// A short style from the front, a long one from behind and the long one
// cut, held against reference pictures: fibres, locks, highlights and cut
// ends that change show here. After a change of look that is meant,
// `scripts/storyboard --golden` stores the new pictures.
TEST_F(HairLook, AShortAndALongStyleAndACutLookAsTheyDid) {
    const std::vector<content::HairStyleRecipe> styles = content::StandardHairStyles();
    const auto find = [&](const char* name) {
        for (const content::HairStyleRecipe& r : styles)
            if (r.name == name) return r;
        ADD_FAILURE() << "no style " << name;
        return styles.front();
    };
    const engine::Color brown{0.32f, 0.21f, 0.12f, 1}, auburn{0.46f, 0.17f, 0.09f, 1};
    std::vector<std::pair<std::string, engine::RgbaImage>> shots;
    content::BuiltHairStyle crop = Grow(find("Crop"), &auburn);
    shots.emplace_back("hair-crop-front.png", Look(2, "golden-crop-front"));
    crop.root->SetActive(false);
    content::BuiltHairStyle bob = Grow(find("Bob"), &brown);
    shots.emplace_back("hair-bob-back.png", Look(3, "golden-bob-back"));
    CutSide(bob, 0.02f);
    shots.emplace_back("hair-bob-cut.png", Look(0, "golden-bob-cut"));
    for (const auto& [name, shot] : shots) {
        SCOPED_TRACE(name);
        const std::string reference = std::string(SALON_GOLDEN_DIR) + "/" + name;
        if (salon::testing::UpdatingGoldenImages()) {
            ASSERT_TRUE(engine::WritePngFile(reference, shot));
            std::printf("stored %s\n", reference.c_str());
            continue;
        }
        engine::RgbaImage golden, diff;
        ASSERT_TRUE(engine::ReadPngFile(reference, golden)) << reference;
        ASSERT_EQ(golden.width, shot.width);
        ASSERT_EQ(golden.height, shot.height);
        const salon::testing::ImageDifference d = salon::testing::CompareImages(shot, golden, diff);
        const std::string kept = ::testing::TempDir() + name;
        if (!d.same()) {
            engine::WritePngFile(kept, shot);
            engine::WritePngFile(::testing::TempDir() + "diff-" + name, diff);
        }
        EXPECT_TRUE(d.same()) << "mean difference " << d.mean << ", " << d.changed * 100
                              << " % of pixels changed; the new picture is " << kept;
    }
}

}  // namespace
}  // namespace salon
