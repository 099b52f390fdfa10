/*
 * Checks an animator that holds typed parameters and moves between named states, on an engine
 * stepped by hand. Parameters set by the tests feed the conditions of the transitions; Step
 * evaluates those and advances the current state, whose normalized time shows how far it has run.
 * Misuse, such as an unknown name, must leave the values alone and log only once. The last test
 * hides and shows an object to see which values survive when another component saves and restores
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using salon::testing::LogCapture;
using PT = AnimatorControllerParameterType;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        obj = engine.CreateObject("Customer");
        anim = obj->AddComponent<Animator>();
        anim->AddParameter("Grab", PT::Bool);
        anim->AddParameter("HoldIndex", PT::Int, 2);
        anim->AddParameter("Blend", PT::Float, 0.5f);
        anim->AddParameter("R_BreakEgg", PT::Trigger);
    }
    Engine engine;
    // Built from engine, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    Services services = InstallServices(engine, TestServiceSettings());
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
};

// Saves the animator's values when the object goes inactive and writes them
// back when it comes back, as a rig that must survive being hidden does.
class KeepParams : public Component {
public:
    Animator* anim = nullptr;
    struct Saved {
        std::string name;
        PT type;
        float value;
    };
    std::vector<Saved> saved;
    // Copies the values into one list of floats, a bool as 0 or 1 and an int converted, which is
    // exact up to 2^24. Triggers match none of the branches and so are not kept.
    void OnDisable() override {
        for (const auto& p : anim->parameters()) {
            if (p.type == PT::Float) saved.push_back({p.name, p.type, anim->GetFloat(p.name)});
            if (p.type == PT::Int) saved.push_back({p.name, p.type, static_cast<float>(anim->GetInteger(p.name))});
            if (p.type == PT::Bool) saved.push_back({p.name, p.type, anim->GetBool(p.name) ? 1.0f : 0.0f});
        }
    }
    // While saved is empty the loop does not touch anim, so this may run before anim has been set.
    void OnEnable() override {
        for (const auto& s : saved) {
            if (s.type == PT::Float) anim->SetFloat(s.name, s.value);
            if (s.type == PT::Int) anim->SetInteger(s.name, static_cast<int>(s.value));
            if (s.type == PT::Bool) anim->SetBool(s.name, s.value != 0.0f);
        }
        // Without this the next disable would append to the old entries.
        saved.clear();
    }
};

}  // namespace

TEST_F(AnimatorTest, ParametersAreTypedAndEnumerable) {
    const auto& ps = anim->parameters();
    ASSERT_EQ(ps.size(), 4u);
    const std::pair<const char*, PT> expect[] = {
        {"Grab", PT::Bool}, {"HoldIndex", PT::Int}, {"Blend", PT::Float}, {"R_BreakEgg", PT::Trigger}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ps[i].name, expect[i].first);
        EXPECT_EQ(ps[i].type, expect[i].second);
    }
    EXPECT_EQ(anim->GetInteger("HoldIndex"), 2);  // defaults
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.5f);

    anim->SetBool("Grab", true);
    anim->SetInteger("HoldIndex", 3);
    anim->SetFloat("Blend", 0.25f);
    anim->SetTrigger("R_BreakEgg");
    EXPECT_TRUE(anim->GetBool("Grab"));
    EXPECT_EQ(anim->GetInteger("HoldIndex"), 3);
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.25f);
    EXPECT_TRUE(anim->GetBool("R_BreakEgg"));
    anim->ResetTrigger("R_BreakEgg");
    EXPECT_FALSE(anim->GetBool("R_BreakEgg"));
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesLogOnceAndChangeNothing) {
    LogCapture log;
    // Three rounds make nine wrong calls, yet repeating the same call with the same name must add
    // no further line.
    for (int i = 0; i < 3; ++i) {
        anim->SetBool("Nope", true);
        anim->SetFloat("HoldIndex", 9.0f);  // an int parameter
        anim->SetTrigger("Grab");           // a bool parameter
    }
    EXPECT_EQ(anim->GetInteger("Nope"), 0);
    EXPECT_EQ(anim->GetInteger("HoldIndex"), 2);
    EXPECT_FALSE(anim->GetBool("Grab"));
    EXPECT_EQ(log.Count("'Nope'"), 2);  // one line for SetBool, one for GetInteger
    EXPECT_EQ(log.Count("'HoldIndex', which is a int"), 1);
    EXPECT_EQ(log.Count("'Grab', which is a bool"), 1);
    // A name already taken is refused even with another type, and the count stays at 4.
    EXPECT_FALSE(anim->AddParameter("Grab", PT::Float));
    EXPECT_EQ(anim->parameterCount(), 4);
}

TEST_F(AnimatorTest, StatesFollowTransitionsAndTriggersAreUsedUp) {
    // The first state added becomes current without a Play. The third value is the length in
    // seconds: a step of 0.25 s moves Idle on by a quarter, but Break, at 0.5 s, by half.
    anim->AddState({"Idle", nullptr, 1.0f, true});
    anim->AddState({"Break", nullptr, 0.5f, false});
    anim->AddState({"Hold", nullptr, 1.0f, true});
    anim->AddTransition({"Idle", "Break", {{AnimatorConditionMode::If, "R_BreakEgg"}}});
    anim->AddTransition({"Break", "Idle", {}, 1.0f});  // back when done
    // An empty source name stands for any state. The default of 2 is not greater than 2, so Hold
    // is not entered until the parameter becomes 3.
    anim->AddTransition({"", "Hold", {{AnimatorConditionMode::Greater, "HoldIndex", 2.0f}}});
    EXPECT_EQ(anim->currentStateName(), "Idle");

    engine.Step(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f);
    anim->SetTrigger("R_BreakEgg");
    // This one step takes the transition, uses up the trigger and already advances Break by the
    // full 0.25 s, so its normalized time is 0.25 / 0.5 = 0.5.
    engine.Step(0.25f);
    EXPECT_EQ(anim->currentStateName(), "Break");
    EXPECT_FALSE(anim->GetBool("R_BreakEgg"));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    engine.Step(0.25f);  // normalized time reaches 1 ...
    engine.Step(0.25f);  // ... and the exit-time transition is taken
    EXPECT_EQ(anim->currentStateName(), "Idle");

    anim->SetInteger("HoldIndex", 3);  // any-state transition
    engine.Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Hold");
    // Hold has now run 0.1 + 0.1 = 0.2 s. Its condition still holds, and entering it again would
    // leave the time at 0.1.
    engine.Step(0.1f);  // and no re-entering itself every frame
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-5f);

    // Play jumps without any condition and starts at the given normalized time. No Step follows,
    // because HoldIndex is still 3 and would lead back to Hold.
    anim->Play("Break", 0.5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Break"));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    anim->Play("Missing");
    EXPECT_EQ(anim->currentStateName(), "Break");
}

TEST(AnimatorRebind, ReenablingStartsFromDefaultsButSavedValuesComeBack) {
    // Both component orders: the keeper before and after the animator.
    for (bool keeperFirst : {true, false}) {
        SCOPED_TRACE(keeperFirst);
        Engine e;
        InstallServices(e, TestServiceSettings());
        GameObject* o = e.CreateObject("Rig");
        // An animator that went back to its defaults after the keeper had restored the values
        // would wipe them out, so both orders of adding are tried.
        KeepParams* keep = keeperFirst ? o->AddComponent<KeepParams>() : nullptr;
        Animator* a = o->AddComponent<Animator>();
        if (!keep) keep = o->AddComponent<KeepParams>();
        keep->anim = a;
        a->AddParameter("Smile", PT::Float);
        a->AddParameter("Index", PT::Int);
        a->AddParameter("Cut", PT::Bool);
        a->AddParameter("Wave", PT::Trigger);
        a->SetFloat("Smile", 0.7f);
        a->SetInteger("Index", 4);
        a->SetBool("Cut", true);
        a->SetTrigger("Wave");
        o->SetActive(false);
        o->SetActive(true);
        e.Step(0.02f);
        EXPECT_FLOAT_EQ(a->GetFloat("Smile"), 0.7f);
        EXPECT_EQ(a->GetInteger("Index"), 4);
        EXPECT_TRUE(a->GetBool("Cut"));
        EXPECT_FALSE(a->GetBool("Wave"));  // triggers are lost
    }
}
