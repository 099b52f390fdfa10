// Spreading: which container is spread, the pieces at their interval, the
// message with nothing to spread, and the end button during the reach.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/kitchen/IngredientSpread.h"
#include "src/kitchen/IngredientToSpread.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;

// Each test gets an IngredientSpread on the player's arms and one hand position per side over the
// dish, at x -0.1 for the left and 0.1 for the right. Containers are added by the tests through
// Shaker.
class Spreading : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            spread = player.arms->AddComponent<IngredientSpread>();
            for (bool left : {false, true}) {
                GameObject* p = engine.CreateObject(left ? "OverDishLeft" : "OverDishRight");
                p->transform().SetPosition({left ? -0.1f : 0.1f, 1.3f, 0.7f});
                // Starts switched off so that Shaking is false until the spread itself turns the
                // animator on.
                p->AddComponent<engine::Animator>()->SetEnabled(false);
                (left ? spread->LeftIkPos : spread->RightIkPos) = &p->transform();
            }
        });
    }
    // Builds a container for one hand that drops "Crumb" objects from a template. The crumbs carry
    // a Rigidbody from the start, which the first test later expects to be gone.
    IngredientToSpread* Shaker(bool left) {
        IngredientToSpread* s = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "LeftCheese" : "RightCheese", left);
            s = p->gameObject().AddComponent<IngredientToSpread>();
            // The 0.5 s interval is the spacing the first test measures between pieces, so its
            // waits and expected times change with it.
            s->delay = 0.5f;
            s->obj = engine::Template{"Crumb", [](engine::Engine& e) {
                                          GameObject* c = e.CreateObject("Crumb");
                                          c->AddComponent<engine::SphereCollider>()->SetRadius(0.005f);
                                          c->AddComponent<engine::Rigidbody>();
                                          return c;
                                      }};
        });
        Step();
        return s;
    }
    // Gives the game times of the "piece" events among the kitchen trace lines, in the order they
    // were traced. Pieces are counted from the trace, not from the objects in the scene.
    std::vector<double> PieceTimes() const {
        std::vector<double> t;
        for (const std::string& l : Traced("kitchen")) {
            const salon::testing::Json line = salon::testing::ParseTraceLine(l);
            if (salon::testing::HasFields(line, {{"event", "piece"}})) t.push_back(salon::testing::TimeOf(line));
        }
        return t;
    }
    bool Shaking(bool left) const {
        return (left ? spread->LeftIkPos : spread->RightIkPos)
            ->gameObject()
            .GetComponent<engine::Animator>()
            ->enabled();
    }
    IngredientSpread* spread = nullptr;
};

TEST_F(Spreading, TheLeftContainerSpreadsAPieceEveryIntervalUntilTheEnd) {
    IngredientToSpread* right = Shaker(false);
    IngredientToSpread* left = Shaker(true);
    ASSERT_TRUE(KitchenScene::Hold(false, right->gameObject().GetComponent<Pickable>()));
    ASSERT_TRUE(KitchenScene::Hold(true, left->gameObject().GetComponent<Pickable>()));
    spread->SpreadIngredients();
    EXPECT_TRUE(spread->spreading);
    EXPECT_EQ(spread->ingToSprd.get(), left);
    EXPECT_EQ(hands().leftStickTarget.get(), spread->LeftIkPos.get());
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    EXPECT_FALSE(left->spreading) << "not before the hand is over the dish";
    // Stops on the first frame that shows the container spreading, so the wait that follows is
    // measured from there and does not depend on how long the reach takes.
    ASSERT_TRUE(StepUntil([&] { return left->spreading; }, 5.0f));
    EXPECT_TRUE(left->spreadedOnce);
    EXPECT_TRUE(Shaking(true));
    EXPECT_FALSE(Shaking(false));
    EXPECT_FALSE(right->spreading);
    // Pieces are due at about 0, 0.5, 1.0, 1.5 and 2.0 s, which makes five. Ending at 2.2 s keeps
    // clear of both the fifth and a sixth at 2.5 s.
    StepSeconds(2.2f);
    spread->EndSpreading();
    const std::vector<double> times = PieceTimes();
    ASSERT_EQ(times.size(), 5u);
    // Times are taken relative to the first piece, and 0.02 s allows a little more than one frame
    // of 1/60 s.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[0], 0.5 * i, 0.02);
    EXPECT_FALSE(spread->spreading);
    EXPECT_FALSE(left->spreading);
    EXPECT_FALSE(Shaking(true));
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    // Twice the interval, so a spread that had kept running would have added pieces by now.
    StepSeconds(1.0f);
    EXPECT_EQ(PieceTimes().size(), 5u) << "no more pieces";
    // Each piece fell for two seconds and then stays where it lies.
    StepSeconds(1.5f);
    for (const auto& o : engine.objects())
        if (o->name() == "Crumb") EXPECT_EQ(o->GetComponent<engine::Rigidbody>(), nullptr);
}

TEST_F(Spreading, NothingToSpreadSaysSoAndTheEndDuringTheReachEndsTheSpread) {
    spread->SpreadIngredients();
    EXPECT_TRUE(TracedWith("toast", {{"text", "Pick Up Any Ingredient First."}}));
    EXPECT_FALSE(spread->spreading);
    // Ending with no spread under way must be harmless, and the same component has to work
    // normally afterwards.
    spread->EndSpreading();

    IngredientToSpread* right = Shaker(false);
    ASSERT_TRUE(KitchenScene::Hold(false, right->gameObject().GetComponent<Pickable>()));
    spread->SpreadIngredients();
    EXPECT_EQ(hands().rightStickTarget.get(), spread->RightIkPos.get());
    // Short enough that the hand is still on its way. The 3 s after the end would then reveal a
    // start left pending by the reach.
    StepSeconds(0.2f);
    spread->EndSpreading();
    StepSeconds(3.0f);
    EXPECT_FALSE(right->spreading);
    EXPECT_FALSE(right->spreadedOnce);
    EXPECT_TRUE(PieceTimes().empty());
    EXPECT_FALSE(Shaking(false));
}

}  // namespace
}  // namespace salon::testing
