// Customers choosing a hairstyle, showing their progress on the manager's
// bar, and being judged by the triangles their haircut took away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/hair/HairStyleGenerator.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/Manager.h"
#include "src/hair/Scissor.h"
#include "tests/src/hair/HairStageTest.h"

namespace salon {
namespace {

using engine::Vec3;

// Runs judgements the way the level script does, on an object of its own.
class Judge : public engine::Component {};

// A draw equal to the previous style moves on by one, so 1 of 3 after 1 gives 2. The last entry
// has no next one and does not wrap round, so 2 of 3 after 2 stays 2, as does the only entry of a
// list of one. A previous value of -1 matches no draw.
TEST(CustomerChoice, ARepeatOfThePreviousStyleMovesOnButStaysInTheList) {
    struct Case {
        int draw, count, previous, expected;
    };
    const Case cases[] = {
        {1, 3, 1, 2}, {2, 3, 2, 2}, {0, 3, 1, 0}, {0, 3, -1, 0}, {0, 1, 0, 0}, {2, 3, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Customer::ChooseHairStyleIndex(c.draw, c.count, c.previous), c.expected)
            << c.draw << " of " << c.count << " after " << c.previous;
}

// Adds to the hair stage what a customer reports to: a manager with its progress bar and done
// button, and a separate object that runs the judgements.
class CustomerTest : public testing::HairStageTest {
protected:
    CustomerTest() {
        auto* mgrObj = engine.CreateObject("Manager");
        manager = mgrObj->AddComponent<Manager>();
        bar = engine.CreateObject("InnerBar")->AddComponent<engine::Image>();
        // The bar is read back through its fill amount, so it is made a filled image and starts
        // empty.
        bar->type = engine::Image::Type::Filled;
        bar->SetFillAmount(0.0f);
        done = engine.CreateObject("DoneBtn");
        done->SetActive(false);
        manager->innerBar = bar;
        manager->DoneBtn = done;
        // Judgements run on this object and not on the customer or the style, so they are not tied
        // to the life of the hair they measure.
        judge = engine.CreateObject("LevelScript")->AddComponent<Judge>();
    }

    // Builds one hairstyle per recipe on the stage's head and hands them to a new customer. No
    // frame is stepped here: the caller does that, and only then does the customer choose. The
    // built parts are kept in order over several calls, so built[0] is the first style of the
    // first customer.
    Customer* Seat(const std::vector<content::HairStyleRecipe>& recipes) {
        auto* obj = engine.CreateObject("Customer");
        auto* c = obj->AddComponent<Customer>();
        for (const auto& r : recipes) {
            built.push_back(
                content::BuildHairStyle(engine, stage.head->transform(), r, content::HairMaterials::Default()));
            c->hairStyles.emplace_back(built.back().style);
        }
        return c;
    }
    static content::HairStyleRecipe Recipe(const char* name, int strands) {
        content::HairStyleRecipe r;
        r.name = name;
        r.strands = strands;
        r.length = 0.14f;
        r.stylingPieces = 10;
        return r;
    }
    // Starts a count on the judge and lets 1.1 s pass before reading the result, because the count
    // is a sequence that takes time. Read at once, Accuracy would still hold the earlier value.
    float Judged(HairStyle& style) {
        judge->StartSequence(style.accuracyCalculator.CountAccuracyTriangles());
        StepSeconds(1.1f);
        return style.accuracyCalculator.Accuracy;
    }
    void StrokeLeft(float height, float z) {
        Grab(*stage.scissor);
        MoveTo(ScreenOf(Vec3{-0.115f, height, z}), 12);
        Stroke({0, -9}, 22);
        Release();
        Step(130);
    }

    // Works one cutting side the way the manager's side switch does: that
    // side as separate pieces, the others merged.
    void CutFrom(const content::BuiltHairStyle& hair, int side) {
        for (int s = 0; s < 4; ++s) {
            hair.singleMesh[static_cast<size_t>(s)]->SetActive(s != side);
            hair.multiMesh[static_cast<size_t>(s)]->SetActive(s == side);
        }
        // ScreenOf turns a point on the head into a screen position, so the view has to face the
        // side and a frame has to pass before the stroke is aimed.
        content::LookAtSide(stage, side);
        Step();
        // A stroke down the screen through the middle of that side, from
        // just above its highest roots.
        static const Vec3 top[4] = {{-0.115f, 0.08f, 0}, {0.115f, 0.08f, 0}, {0, 0.117f, 0.05f}, {0, 0.08f, -0.115f}};
        Grab(*stage.scissor);
        MoveTo(ScreenOf(top[side]), 12);
        Stroke({0, -9}, 24);
        Release();
        // Gives the cut time to play out after the scissors are let go, so a judgement that
        // follows measures a settled state.
        Step(130);
    }

    std::vector<content::BuiltHairStyle> built;
    Manager* manager = nullptr;
    engine::Image* bar = nullptr;
    engine::GameObject* done = nullptr;
    Judge* judge = nullptr;
};

// Starting from -1, no style counts as a repeat. After one frame exactly one style may be active,
// and it must be both the customer's current one and the index remembered for the next customer.
TEST_F(CustomerTest, ArrivingPicksOneStyleShowsItAndRecordsItsTriangles) {
    Global::prevHairStyle = -1;
    auto* c = Seat({Recipe("A", 60), Recipe("B", 80), Recipe("C", 100)});
    Step();
    ASSERT_TRUE(c->curHairStyle);
    int shown = 0, index = -1;
    for (size_t i = 0; i < c->hairStyles.size(); ++i)
        if (c->hairStyles[i]->gameObject().activeSelf()) {
            ++shown;
            index = static_cast<int>(i);
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(c->curHairStyle.get(), c->hairStyles[static_cast<size_t>(index)].get());
    EXPECT_EQ(Global::prevHairStyle, index);
    const auto& calc = c->curHairStyle->accuracyCalculator;
    EXPECT_GT(calc.totalTrisCount, 0);
    // Nothing has been cut yet, so the total recorded on arrival must equal a fresh count.
    EXPECT_EQ(calc.totalTrisCount, calc.CalculateTrisCount());
}

// With 0 as the previous style and three to choose from, a draw of 0 moves on to 1, so no seed may
// end at 0. The twelve seeds vary the draw.
TEST_F(CustomerTest, TheNextCustomerDoesNotGetThePreviousStyleUnlessItWasTheLast) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Seed(seed);
        // Each arrival overwrites the remembered style, so it is set back before every seat.
        Global::prevHairStyle = 0;
        auto* c = Seat({Recipe("A", 20), Recipe("B", 20), Recipe("C", 20)});
        Step();
        EXPECT_NE(Global::prevHairStyle, 0) << "seed " << seed;
        // Takes this customer out of play before the next one is seated on the same head.
        c->gameObject().SetActive(false);
    }
}

TEST_F(CustomerTest, UncutHairScoresZeroAndEachSideCutRaisesTheAccuracy) {
    auto* c = Seat({Recipe("Long", 1500)});
    content::ShowOnly(stage, stage.scissor);
    Step();
    HairStyle& style = *c->curHairStyle;
    // The untouched style is judged first, to show that the score starts from nothing and that
    // later gains come from the cuts alone.
    EXPECT_FLOAT_EQ(Judged(style), 0.0f);

    float last = 0.0f;
    // Cuts add up over the four sides. Each must raise the accuracy by more than 2 points over the
    // last reading, so a side whose cut does not count is caught by its number.
    for (int side = 0; side < 4; ++side) {
        CutFrom(built[0], side);
        const float acc = Judged(style);
        EXPECT_GT(acc, last + 2.0f) << "side " << side;
        last = acc;
    }
    // One stroke a side through the middle of it, close to the scalp, takes
    // most of the hair it crosses; the hair beside the stroke stays.
    EXPECT_GT(last, 15.0f);
    EXPECT_LT(last, 100.0f);
    // The count kept by the last judgement must still match the meshes when they are counted
    // again.
    EXPECT_EQ(style.accuracyCalculator.currentTrisCount, style.accuracyCalculator.CalculateTrisCount());
}

// The fill is the share of triangle indices gone since arrival. From 100, having 25 left gives
// 0.75, which is not yet enough for the done button; 24 left gives 0.76, which is.
TEST_F(CustomerTest, TheBarFillsEveryTwoSecondsAndDoneAppearsOnlyAboveThreeQuarters) {
    // A style whose one removing piece has 100 triangle indices to begin with.
    auto* styleObj = engine.CreateObject("Measured", &stage.head->transform());
    // The style starts hidden, as one of a customer's choices, and is the only one that can be
    // picked.
    styleObj->SetActive(false);
    auto* style = styleObj->AddComponent<HairStyle>();
    auto* piece = engine.CreateObject("Piece", &styleObj->transform());
    auto mesh = [](int indices) {
        auto m = std::make_shared<engine::Mesh>();
        m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // All indices are zero, so the triangles have no area. Only the number of indices matters
        // to the measure.
        m->SetTriangles(std::vector<uint32_t>(static_cast<size_t>(indices), 0u));
        return m;
    };
    auto* filter = piece->AddComponent<engine::MeshFilter>();
    filter->SetMesh(mesh(100));
    style->accuracyCalculator.RemovingHairs.emplace_back(piece);
    auto* c = engine.CreateObject("Customer")->AddComponent<Customer>();
    c->hairStyles.emplace_back(style);
    // The starting count is taken in this frame, so the mesh of 100 has to be in place beforehand.
    Step();
    c->ShowProgressOnBar();

    struct Case {
        int left;
        float fill;
        bool done;
    };
    // The order matters because the button stays once shown. The case with 130 left comes last: it
    // would give -0.3, which the bar shows as 0, while the button remains from the case before.
    for (const Case k :
         {Case{100, 0.0f, false}, Case{25, 0.75f, false}, Case{24, 0.76f, true}, Case{130, 0.0f, true}}) {
        filter->SetMesh(mesh(k.left));
        // The bar is refreshed every 2 s, so each new mesh needs a full period before its fill can
        // be read.
        StepSeconds(2.0f);
        EXPECT_NEAR(bar->fillAmount(), k.fill, 1e-4f) << k.left;
        // Once shown, the button stays.
        EXPECT_EQ(done->activeSelf(), k.done) << k.left;
    }
    // A measure above the start judges negative.
    EXPECT_NEAR(Judged(*style), -30.0f, 1e-3f);

    // With progress switched off the bar keeps its last value. Half the indices are gone, so a
    // refresh in these 4 s would have moved it to 0.5.
    c->showProgress = false;
    filter->SetMesh(mesh(50));
    StepSeconds(4.0f);
    EXPECT_NEAR(bar->fillAmount(), 0.0f, 1e-4f);
}

TEST_F(CustomerTest, AJudgementWhoseStyleIsDestroyedMeanwhileEndsQuietly) {
    auto* c = Seat({Recipe("Short", 40)});
    Step();
    judge->StartSequence(c->curHairStyle->accuracyCalculator.CountAccuracyTriangles());
    // The style goes while its count has been started but not finished. The judge lives on, so the
    // sequence is resumed later and has to notice by itself that its calculator no longer exists.
    engine.Destroy(&c->curHairStyle->gameObject());
    StepSeconds(1.5f);  // under the sanitizers a write into the freed style would fail here
    SUCCEED();
}

// A hair to remove counts when its object is inactive, a styling hair when its renderer is
// enabled, and each group earns its part of its weight. With 1 of 10 removed at weight 49 the
// share is 4.9, below 5, so the whole score is 0 despite full styling. With 2 of 4 at weight 60
// and no styling hairs it is 30 plus the full 40, giving 70. An empty removing group also earns
// its full weight.
TEST(WeightedAccuracy, SharesBelowFivePointsScoreZeroAndMissingStylingHairsCountInFull) {
    struct Case {
        const char* name;
        int removing, removed, styling, shown;
        float removingWeight, stylingWeight, expected;
    };
    const Case cases[] = {
        {"removing share 4.9", 10, 1, 2, 2, 49.0f, 50.0f, 0.0f},
        {"styling share below 5", 10, 10, 10, 0, 50.0f, 50.0f, 0.0f},
        {"no styling hairs", 4, 2, 0, 0, 60.0f, 40.0f, 70.0f},
        {"both shares", 4, 4, 2, 1, 60.0f, 40.0f, 80.0f},
        {"no removing hairs", 0, 0, 2, 2, 60.0f, 40.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        AccuracyCalculator calc;
        calc.TotalRemovingHairWeightage = c.removingWeight;
        calc.TotalStylingHairWeightage = c.stylingWeight;
        for (int i = 0; i < c.removing; ++i) {
            auto* o = e.CreateObject("R");
            // Switches off the first c.removed objects, which is how a removed hair looks to the
            // calculator.
            o->SetActive(i >= c.removed);
            calc.RemovingHairs.emplace_back(o);
        }
        for (int i = 0; i < c.styling; ++i) {
            auto* o = e.CreateObject("S");
            o->AddComponent<engine::MeshFilter>();
            o->AddComponent<engine::MeshRenderer>()->SetEnabled(i < c.shown);
            calc.StylingHaris.emplace_back(o);
        }
        auto* runner = e.CreateObject("Runner")->AddComponent<Judge>();
        runner->StartSequence(calc.CountAccuracy());
        // Seventy frames are about 1.17 s, enough for the count to finish before the accuracy is
        // read.
        for (int i = 0; i < 70; ++i) e.Step(1.0f / 60.0f);
        EXPECT_NEAR(calc.Accuracy, c.expected, 1e-3f);
        // A second run adds to the counts instead of starting over.
        const int removedBefore = calc.RemovedHairCount;
        calc.CalculateRemovedHairCount();
        EXPECT_EQ(calc.RemovedHairCount, 2 * removedBefore);
    }
}

}  // namespace
}  // namespace salon
