/*
 * Cooks the whole kitchen recipe through touch input. Once the walker, the hands, both pointers
 * and the camera are found, Plan builds a list of tasks, each a row of small steps held as
 * closures. Before each engine step Run calls the current step, which sets what the fingers do,
 * and Feed sends it; afterwards the clock is advanced and the trace is read for ticked recipe
 * lines. A step that outlasts its limit is noted as failed and the play moves to the next task, so
 * the run comes to an end even when something cannot be done.
 */
#include "app/autoplay/KitchenAutoplay.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Fingers.h"
#include "content/kitchen/KitchenControls.h"
#include "content/kitchen/MixingMeter.h"
#include "content/kitchen/RecipeCard.h"
#include "content/kitchen/SauceSpot.h"
#include "content/screen/ControlNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/BottleControl.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/LiquidCarrier.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/OpenningObject.h"
#include "src/kitchen/Pouring.h"
#include "src/kitchen/PowderCarrier.h"
#include "src/kitchen/Sauce.h"
#include "src/kitchen/SauceControl.h"
#include "src/kitchen/Scoop.h"
#include "src/kitchen/ScoopControll.h"

namespace salon {

using content::ControlNames;
using content::KitchenControls;
using engine::GameObject;
using engine::Vec3;

namespace {

std::string OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

constexpr float kTop = 0.9f;  // the worktops' height

// One thing to do; `run` is called every frame until it says it is done.
struct Step {
    std::string what;
    std::function<bool()> run;
    // Measured in simulated time from stepStarted, not in real time, so a slow machine does not
    // make steps fail.
    float limit = 10.0f;  // seconds before it counts as failed
};

// A recipe line's work, from walking up to putting things down again.
struct Task {
    std::string name;
    std::vector<Step> steps;
};

}  // namespace

// The steps built by Plan capture a pointer to this object, so it has to stay at one address for
// as long as they may run; the unique_ptr in KitchenAutoplay sees to that.
struct KitchenAutoplay::State {
    engine::Engine& engine;
    Fingers in;
    explicit State(engine::Engine& e) : engine(e), in(e) {}

    std::vector<Task> tasks;
    size_t task = 0, step = 0;
    // Reset by Run whenever the play moves to another step or task. Both the limit check and the
    // settling time of Retry count from it.
    double stepStarted = 0;
    double simulated = 0;
    long long frames = 0;
    std::vector<std::string> done;  // recipe lines, as the card ticked them
    std::vector<std::string> failed;
    // Set by ReadTrace when the trace reports the full card; the last task waits for it.
    bool complete = false;
    // Stays negative until Run has gone through all tasks, then keeps the time of that moment for
    // finished().
    double endedAt = -1;
    bool planned = false;
    // Shared by all Pause steps, with 0 meaning that no pause is running. Run clears it on leaving
    // a step, so a pause cut off by its limit cannot shorten or lengthen the next one.
    double pauseUntil = 0;

    engine::Ref<FirstPersonController> walker;
    engine::Ref<ChefController> hands;
    engine::Ref<CrossHair> rightPointer, leftPointer;

    template <class T>
    T* Find() const {
        return engine.FindObjectOfType<T>();
    }
    GameObject* Object(const char* name) { return in.Named(name); }
    template <class T>
    T* On(const char* name) {
        // Null when either the object or the component is missing, so the conditions in Plan test
        // the result before reading from it and simply keep waiting.
        GameObject* o = Object(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // ---------------------------------------------------------------- looking

    bool Ready() {
        // Asked on each frame, but an object already found is not searched for again.
        if (!walker) walker = Find<FirstPersonController>();
        if (!hands) hands = Find<ChefController>();
        if (!rightPointer || !leftPointer)
            for (CrossHair* c : engine.FindObjectsOfType<CrossHair>())
                (c->leftCrosshair ? leftPointer : rightPointer) = c;
        // The camera is part of the test because Eye and Pitch use it without checking, just as
        // Yaw and Held rely on the walker and the hands. No step may run before this holds.
        return walker && hands && rightPointer && leftPointer && engine::Camera::main();
    }
    Vec3 Eye() const { return engine::Camera::main()->transform().position(); }
    float Yaw() const { return walker->transform().eulerAngles().y; }
    // LookAt does not wrap the pitch error, so an angle given as 350 must become -10 here;
    // otherwise the view would be dragged the long way round.
    float Pitch() const { return Wrap180(engine::Camera::main()->transform().localEulerAngles().x); }
    CrossHair& Pointer(bool left) { return *(left ? leftPointer : rightPointer); }
    Pickable* Held(bool left) const { return (left ? hands->leftCurPicked : hands->curPicked).get(); }
    bool Occupied(bool left) const { return left ? hands->leftHandOccupied : hands->rightHandOccupied; }
    bool Aimed(bool left, const GameObject* thing) {
        const engine::Collider* c = Pointer(left).getHit().collider.get();
        // Climbs from the collider that was hit through its parents, so hitting a part of a thing
        // counts as aiming at the thing itself. With no hit the loop does not start and the answer
        // is false.
        for (const engine::Transform* t = c ? &c->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == thing) return true;
        return false;
    }

    // ---------------------------------------------------------------- steps

    Step Pause(float seconds) {
        return {"wait " + OneDecimal(seconds) + " s",
                [this, seconds] {
                    // The end time is fixed on the first call. A pause of 1.5 s begun at 20.0 ends
                    // at 21.5, while its limit of 2.5 s leaves a second to spare, so waiting is
                    // not taken for failure.
                    if (pauseUntil <= 0) pauseUntil = simulated + seconds;
                    if (simulated < pauseUntil) return false;
                    pauseUntil = 0;
                    return true;
                },
                seconds + 1.0f};
    }
    Step Until(std::string what, std::function<bool()> condition, float limit = 8.0f) {
        return {std::move(what),
                [this, condition] {
                    // Waiting lets go of the stick and the look pad, so the view is not dragged on
                    // while the condition is being watched.
                    in.StandStill();
                    in.LiftLook();
                    return condition();
                },
                limit};
    }
    // Walks to a station and turns to it, looking down at the worktop.
    Step Go(std::string where, Vec3 spot, float yaw) {
        return {"walk to the " + where,
                [this, spot, yaw] {
                    const Vec3 feet = walker->transform().position();
                    // Height is dropped so that the distance and the heading are measured along
                    // the floor.
                    Vec3 flat = spot - feet;
                    flat.y = 0;
                    const bool there = in.WalkTo(feet, Yaw(), spot, 0.08f);
                    // Face where the feet go, then the station.
                    const float heading =
                        there || flat.magnitude() < 0.5f ? yaw : engine::kRad2Deg * std::atan2(flat.x, flat.z);
                    const float r = heading * engine::kDeg2Rad;
                    // A point 1 ahead and 0.55 below the eye tilts the view down by about 29
                    // degrees. It is worked out from the eye anew on each call, so it moves along
                    // with the walker.
                    const Vec3 ahead = Eye() + Vec3{std::sin(r), 0, std::cos(r)} * 1.0f + Vec3{0, -0.55f, 0};
                    const bool facing = in.LookAt(Eye(), Yaw(), Pitch(), ahead, there ? 2.0f : 8.0f);
                    // Both must hold in the same frame. If the feet arrive first, WalkTo keeps the
                    // axes empty while the turn is finished; if they drift out of range, it walks
                    // again.
                    if (!there || !facing) return false;
                    in.StandStill();
                    in.LiftLook();
                    return true;
                },
                25.0f};
    }
    // Turns until the hand's pointer rests on the thing, or on whatever lies
    // on it at the point (a bunch on the plate).
    Step Aim(bool left, const char* thing, Vec3 point, const char* orOn = nullptr) {
        // The names are kept as bare pointers and read on later frames, so pass string literals or
        // constants that outlive the plan.
        return {std::string("aim at ") + thing, [this, left, thing, point, orOn] {
                    in.StandStill();
                    GameObject* o = Object(thing);
                    if (!o) return false;
                    const bool near = in.LookAt(Eye(), Yaw(), Pitch(), point, 0.8f);
                    const engine::RaycastHit& hit = Pointer(left).getHit();
                    // Height is left out of the comparison, so a hit above or below the point
                    // still counts when it lies within 0.12 of it sideways.
                    Vec3 off = hit.point - point;
                    off.y = 0;
                    const bool there = hit.collider && off.magnitude() < 0.12f;
                    GameObject* on = orOn ? Object(orOn) : nullptr;
                    // The view has to be within 0.8 degrees in any case. On top of that the
                    // pointer must hit the thing, the object named in orOn, or a spot close to the
                    // point.
                    if (near && (Aimed(left, o) || (on && Aimed(left, on)) || there)) {
                        in.LiftLook();
                        return true;
                    }
                    return false;
                }};
    }
    // Turns to a point on a surface until the hand's pick button offers to
    // put down there.
    Step AimToPutDown(bool left, const char* where, Vec3 point) {
        // The surface's name serves the label alone; the target is the point. The sign of success
        // is the pick button showing up, not what the pointer hits.
        return {std::string("aim to put down on ") + where, [this, left, point] {
                    in.StandStill();
                    const bool near = in.LookAt(Eye(), Yaw(), Pitch(), point, 1.5f);
                    if (near && in.Shown(PickButton(left))) {
                        in.LiftLook();
                        return true;
                    }
                    return false;
                }};
    }
    // Aims at a thing by its own position (plus a lift).
    Step AimAt(bool left, const char* thing, Vec3 lift = {}) {
        return {std::string("aim at ") + thing, [this, left, thing, lift] {
                    in.StandStill();
                    GameObject* o = Object(thing);
                    if (!o) return false;
                    // The position is read again on each frame, so a thing that moves or is still
                    // settling is followed.
                    const bool near = in.LookAt(Eye(), Yaw(), Pitch(), o->transform().position() + lift, 0.8f);
                    if (near && Aimed(left, o)) {
                        in.LiftLook();
                        return true;
                    }
                    return false;
                }};
    }
    // Taps a button once it shows.
    Step Press(const char* button) {
        return {std::string("press ") + button, [this, button] {
                    in.StandStill();
                    in.LiftLook();
                    // True means that the tap was queued, not that the game has answered it. That
                    // is why a press in the plan is mostly followed by an Until or a Pause. While
                    // the button is hidden or another tap is under way it returns false and tries
                    // again next frame.
                    return in.TapButton(button);
                }};
    }
    // When the condition does not hold, goes back `back` steps to try again,
    // a few times over.
    Step Retry(std::string what, std::function<bool()> condition, size_t back, int tries, float settle) {
        // Run calls the step again after each rewind, and copies of a std::function must share one
        // count, so the number of tries left lives on the heap.
        auto left = std::make_shared<int>(tries);
        return {std::move(what),
                [this, condition, back, left, settle] {
                    in.StandStill();
                    in.LiftLook();
                    if (condition()) return true;
                    // Gives the condition time to come true before anything is redone. Run
                    // restarts stepStarted after a rewind, so the settling time counts afresh on
                    // each return.
                    if (simulated - stepStarted < settle) return false;
                    // With no tries left it keeps returning false until the limit, one second
                    // after settling, lets Run record the failure.
                    if (*left <= 0) return false;
                    --*left;
                    // Run adds one after a step returns true, hence the extra one here. In the
                    // tomato task this step has index 18 and goes back 6: 18 - 7 = 11, and Run
                    // makes it 12, the aim at the chopped tomato.
                    step -= back + 1;
                    return true;
                },
                settle + 1.0f};
    }
    const char* PickButton(bool left) const { return left ? ControlNames::PickLeft : ControlNames::PickRight; }

    // Takes a thing with one hand: aim, tap the hand's pick button, wait.
    void Take(Task& t, bool left, const char* thing, Vec3 lift = {}) {
        t.steps.push_back(AimAt(left, thing, lift));
        t.steps.push_back(Press(PickButton(left)));
        // The name is compared too, so picking up a neighbouring thing by mistake does not pass
        // for success.
        t.steps.push_back(Until(std::string("hold ") + thing, [this, left, thing] {
            Pickable* p = Held(left);
            return Occupied(left) && p && p->gameObject().name() == thing;
        }));
    }
    // Puts down what a hand holds, on the surface at a point.
    void PutDown(Task& t, bool left, const char* surface, Vec3 point) {
        // The hand must be holding something before this begins, or the closing wait for an empty
        // hand proves nothing.
        t.steps.push_back(AimToPutDown(left, surface, point));
        t.steps.push_back(Press(PickButton(left)));
        t.steps.push_back(Until(
            "put down", [this, left] { return !Occupied(left); }, 6.0f));
    }

    // ---------------------------------------------------------------- the plan

    void Plan() {
        using K = KitchenControls;
        const float nz = 2.7f;  // the north worktop's middle
        const Vec3 bowlRim{-1.25f, kTop + 0.1f, nz};

        {
            // This task walks to the bowl; milk, flour and beater have no walk of their own and
            // work from the same spot, so keep them after it.
            Task t{"eggs", {}};
            t.steps.push_back(Go("mixing bowl", {-1.1f, 0, 1.85f}, 0.0f));
            // False is the right hand and true the left. Both eggs are in hand before the one
            // press that cracks them.
            Take(t, false, "Egg");
            Take(t, true, "Second Egg");
            t.steps.push_back(Aim(false, "MixingBowl", bowlRim));
            t.steps.push_back(Press(K::CrackEgg));
            t.steps.push_back(Until("both eggs cracked", [this] {
                auto* a = Object("Egg") ? On<EggBrokenShellReplace>("Egg") : nullptr;
                auto* b = Object("Second Egg") ? On<EggBrokenShellReplace>("Second Egg") : nullptr;
                return a && b && a->broken && b->broken;
            }));
            t.steps.push_back(Pause(1.5f));
            // The eggs go down 0.2 apart, to the left of the bowl.
            PutDown(t, false, "NorthTop", {-1.65f, kTop, 2.5f});
            PutDown(t, true, "NorthTop", {-1.85f, kTop, 2.5f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"milk", {}};
            Take(t, false, "Milk Jug", {0, 0.1f, 0});
            t.steps.push_back(Aim(false, "MixingBowl", bowlRim));
            t.steps.push_back(Press(K::Pour));
            t.steps.push_back(Until(
                "the bowl is full of milk",
                [this] {
                    const LiquidGrow* milk = On<LiquidGrow>("BowlMilk");
                    const LiquidCarrier* jug = On<LiquidCarrier>("Milk Jug");
                    // Either end will do: the bowl is full or the jug has run dry. Waiting for the
                    // bowl alone would run into the 15 s limit with too little milk.
                    return (milk && milk->filledAmount >= 1.0f) || (jug && jug->liquidAmount <= 0.0f);
                },
                15.0f));
            t.steps.push_back(Press(K::EndPour));
            // The end of pouring is waited for before the put-down, which uses the same hand.
            t.steps.push_back(Until("the jug comes back", [this] {
                const Pouring* p = Find<Pouring>();
                return p && !p->RightHandStillPouring;
            }));
            PutDown(t, false, "NorthTop", {-0.55f, kTop, 2.55f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"flour", {}};
            Take(t, false, "Flour", {0, 0.08f, 0});
            t.steps.push_back(Aim(false, "MixingBowl", bowlRim + Vec3{0.03f, 0, 0}));
            t.steps.push_back(Press(K::Pour));
            t.steps.push_back(Until("the flour is in", [this] {
                const PowderCarrier* pack = On<PowderCarrier>("Flour");
                // The flour counts as poured once the pile exists but no longer hangs under a
                // parent, that is, once it has come away from the pack.
                return pack && pack->pile && !pack->pile->parent();
            }));
            t.steps.push_back(Pause(0.6f));
            t.steps.push_back(Press(K::EndPour));
            t.steps.push_back(Until("the pack comes back", [this] {
                const Pouring* p = Find<Pouring>();
                return p && !p->RightHandStillPouring;
            }));
            PutDown(t, false, "NorthTop", {-0.25f, kTop, 2.55f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"beater", {}};
            Take(t, false, "Beater", {0, 0.04f, 0});
            const float r = 0.065f;
            // The centre, four points 0.065 away from it and two on a diagonal about 0.092 away,
            // so the beater works over the bowl and not just its middle. The seven pauses alone
            // take 8.4 s.
            const Vec3 spots[] = {{0, 0, 0}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}, {r, 0, r}, {-r, 0, -r}};
            for (const Vec3& d : spots) {
                t.steps.push_back(Aim(false, "MixingBowl", bowlRim + d));
                t.steps.push_back(Press(K::Beat));
                t.steps.push_back(Pause(1.2f));
            }
            t.steps.push_back(Until(
                "the mixture is beaten",
                [this] {
                    const auto* m = On<content::MixingMeter>("MixingBowl");
                    // Four fifths beaten is enough. The strokes above do the work; this wait adds
                    // at most about 4 s for the share to get there.
                    return m && m->share() >= 0.8f;
                },
                4.0f));
            t.steps.push_back(Press(K::StopBeater));
            t.steps.push_back(Pause(1.2f));
            PutDown(t, false, "NorthTop", {-0.85f, kTop, 2.55f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"burner", {}};
            t.steps.push_back(Go("stove", {1.3f, 0, 1.8f}, 0.0f));
            // The same knob and the same button serve twice, first to turn the burner on and then
            // off. The wait differs: the state must match the round and the knob must have
            // finished moving.
            for (bool on : {true, false}) {
                t.steps.push_back(AimAt(false, "Left Burner Knob"));
                t.steps.push_back(Press(K::RightKnob));
                t.steps.push_back(Until(on ? "the burner is on" : "the burner is off", [this, on] {
                    const HearthBurner* k = On<HearthBurner>("Left Burner Knob");
                    return k && k->State == on && !k->Processing;
                }));
                // The next press of the knob, or the walk to the fridge, starts after the right
                // hand has lost its target.
                t.steps.push_back(Until(
                    "the hand is back", [this] { return !hands->rightStickTarget; }, 5.0f));
            }
            tasks.push_back(std::move(t));
        }
        {
            Task t{"fridge", {}};
            t.steps.push_back(Go("fridge", {2.8f, 0, 1.35f}, 0.0f));
            for (bool open : {true, false}) {
                // Aims at a fixed point instead of the object's own position, for the opening
                // round and the closing one alike.
                t.steps.push_back(Aim(false, "Fridge", {2.6f, 1.15f, 2.2f}));
                t.steps.push_back(Press(K::RightDoor));
                t.steps.push_back(Until(open ? "the fridge is open" : "the fridge is closed", [this, open] {
                    const OpenningObject* f = On<OpenningObject>("Fridge");
                    return f && f->Info.FridgeOpened == open;
                }));
                // Both hands are checked here, unlike at the burner, where the right one is
                // enough.
                t.steps.push_back(Until("the hands are back",
                                        [this] { return !hands->rightStickTarget && !hands->leftStickTarget; }));
            }
            tasks.push_back(std::move(t));
        }
        {
            Task t{"tomato", {}};
            // A yaw of -90 faces west, toward negative x. The sauce task later works from this
            // same spot.
            t.steps.push_back(Go("chopping board", {-2.45f, 0, 0}, -90.0f));
            Take(t, true, "Tomato");
            Take(t, false, "Knife");
            t.steps.push_back(Press(K::Chop));
            t.steps.push_back(Until("chopping", [this] {
                const Choping* c = Find<Choping>();
                return c && c->chopping;
            }));
            t.steps.push_back({"slice it all",
                               [this] {
                                   in.StandStill();
                                   const Choping* c = Find<Choping>();
                                   // The end of chopping is the sign that everything is sliced. A
                                   // missing Choping also ends the step, and the wait for the
                                   // bunch then shows whether there is a result.
                                   if (!c || !c->chopping) return true;
                                   // Called on each frame, but a tap takes two, one down and one
                                   // up, so the button is tapped on every second frame at most.
                                   // The result is ignored because a refused tap is simply
                                   // repeated.
                                   in.TapButton(KitchenControls::Slice);
                                   return false;
                               },
                               20.0f});
            t.steps.push_back(Until("the bunch can be picked", [this] {
                const GameObject* bunch = Object("Chopped Tomato");
                // The bunch has to exist and also carry the Pickable tag before the left hand goes
                // for it.
                return bunch && bunch->CompareTag(Tags::Pickable);
            }));
            // Taking the bunch needs the view to turn, so the hold on the camera has to be over
            // first.
            t.steps.push_back(Until(
                "the view is free", [this] { return !walker->holdCamera; }, 6.0f));
            Take(t, true, "Chopped Tomato");
            PutDown(t, true, "Plate", {-3.26f, kTop + 0.01f, 0.75f});
            // Dropped food can bounce off the plate; then it is picked up again.
            t.steps.push_back(Retry(
                "the tomato stays on the plate",
                [this] {
                    const content::RecipeCard* card = Find<content::RecipeCard>();
                    return card && card->done(content::RecipeCard::Tomato);
                },
                6, 3, 2.0f));
            // The knife stays in the right hand through all the retries, which use the left hand
            // alone, and is put down last.
            PutDown(t, false, "WestTop", {-3.3f, kTop, 0.45f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"sauce", {}};
            Take(t, false, "Ketchup", {0, 0.1f, 0});
            // The chopped tomato lies on the plate by now and can catch the pointer's ray first,
            // so it is accepted as well.
            t.steps.push_back(Aim(false, "Plate", {-3.26f, kTop + 0.01f, 0.75f}, "Chopped Tomato"));
            t.steps.push_back(Press(K::Squeeze));
            t.steps.push_back(Until(
                "sauce on the plate",
                [this] {
                    const auto* spot = Find<content::SauceSpot>();
                    // The spot is searched for on each frame, as it may not exist until the first
                    // sauce lands.
                    return spot && spot->amount >= 0.6f;
                },
                8.0f));
            t.steps.push_back(Press(K::EndSqueeze));
            t.steps.push_back(Until("the bottle comes back", [this] {
                const BottleControl* b = Find<BottleControl>();
                return b && !b->RightHandStillPouring;
            }));
            // The bottle is used a second way without being put down: the squeeze over the plate
            // has ended, and now the sauce is started at the board. Its pouring flag must be seen
            // before the pause and the stop.
            t.steps.push_back(Press(K::Sauce));
            t.steps.push_back(Until("saucing at the board", [this] {
                const Sauce* s = On<Sauce>("Ketchup");
                return s && s->Pouring;
            }));
            t.steps.push_back(Pause(1.5f));
            t.steps.push_back(Press(K::EndSauce));
            t.steps.push_back(Until(
                "the view is free", [this] { return !walker->holdCamera; }, 6.0f));
            t.steps.push_back(Pause(1.0f));
            PutDown(t, false, "WestTop", {-3.3f, kTop, -0.75f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"cheese", {}};
            t.steps.push_back(Go("pizza", {2.45f, 0, -1.15f}, 90.0f));
            Take(t, false, "Cheese Shaker", {0, 0.06f, 0});
            // Pressed straight after the shaker is in hand, with no aim at the pizza in between.
            // The card, not the amount of cheese, decides when to stop.
            t.steps.push_back(Press(K::Spread));
            t.steps.push_back(Until(
                "cheese on the pizza",
                [this] {
                    const content::RecipeCard* card = Find<content::RecipeCard>();
                    return card && card->done(content::RecipeCard::Cheese);
                },
                10.0f));
            t.steps.push_back(Press(K::EndSpread));
            t.steps.push_back(Pause(1.2f));
            PutDown(t, false, "EastTop", {3.3f, kTop, -0.6f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"ice cream", {}};
            t.steps.push_back(Go("ice-cream tub", {2.45f, 0, 0.4f}, 90.0f));
            Take(t, false, "Scoop");
            // The scoop goes through its button twice, first at the tub to fill it and then over
            // the bowl to empty it, each time with its own stop.
            t.steps.push_back(AimAt(false, "IceCream"));
            t.steps.push_back(Press(K::Scoop));
            t.steps.push_back(Until("the scoop is full", [this] {
                const Scoop* s = On<Scoop>("Scoop");
                return s && s->fill;
            }));
            t.steps.push_back(Press(K::EndScoop));
            t.steps.push_back(Until("the scoop comes back", [this] {
                const ScoopControll* s = Find<ScoopControll>();
                // This flag belongs to filling; the later wait with the same label watches
                // RightHandStillPouring, which belongs to emptying. Swapping them could let a wait
                // pass at once.
                return s && !s->RightHandScoobing;
            }));
            t.steps.push_back(Aim(false, "Dessert Bowl", {3.3f, kTop + 0.06f, -0.15f}));
            t.steps.push_back(Press(K::Scoop));
            t.steps.push_back(Until("the ball is in the bowl", [this] {
                const content::RecipeCard* card = Find<content::RecipeCard>();
                return card && card->done(content::RecipeCard::IceCream);
            }));
            t.steps.push_back(Press(K::EndScoop));
            t.steps.push_back(Until("the scoop comes back", [this] {
                const ScoopControll* s = Find<ScoopControll>();
                return s && !s->RightHandStillPouring;
            }));
            PutDown(t, false, "EastTop", {3.3f, kTop, 0.35f});
            tasks.push_back(std::move(t));
        }
        {
            Task t{"card", {}};
            t.steps.push_back(Until(
                "the card is complete", [this] { return complete; }, 5.0f));
            tasks.push_back(std::move(t));
        }
    }

    void Run() {
        // Reached on each frame after the last task. The end time is stored once, so finished()
        // can count from it.
        if (task >= tasks.size()) {
            in.StandStill();
            in.LiftLook();
            if (endedAt < 0) endedAt = simulated;
            return;
        }
        Task& t = tasks[task];
        if (step >= t.steps.size()) {
            // Passing to the next task takes a frame of its own, in which no step runs.
            ++task;
            step = 0;
            stepStarted = simulated;
            return;
        }
        // The reference stays valid while the step runs because the plan is not changed after
        // Plan, not even by Retry, which moves the index alone.
        Step& s = t.steps[step];
        if (s.run()) {
            ++step;
            stepStarted = simulated;
            pauseUntil = 0;
            return;
        }
        // Checked after the step has had its turn, so one that succeeds on its last frame still
        // counts as done.
        if (simulated - stepStarted > s.limit) {
            // What could not be done is reported, and the play goes on with
            // the next recipe line.
            failed.push_back(t.name + ": " + s.what);
            engine::Log::Warning("autoplay: in the kitchen, could not " + s.what + " (" + t.name + ")");
            ++task;
            step = 0;
            stepStarted = simulated;
            pauseUntil = 0;
        }
    }

    void ReadTrace() {
        for (const std::string& line : engine::Trace::captured()) {
            // The lines are matched as plain text, so this depends on the trace writing its keys
            // without spaces around the colon.
            if (line.find("\"kind\":\"recipe\"") == std::string::npos) continue;
            if (line.find("\"complete\":true") != std::string::npos) complete = true;
            const size_t at = line.find("\"line\":\"");
            // A line may report completion without naming a recipe line; it has been used above
            // and adds nothing to the list.
            if (at == std::string::npos) continue;
            // The key with its quotes and colon is 8 characters long, so the value starts right
            // behind it: "line":"milk" yields milk.
            const size_t from = at + 8, to = line.find('"', from);
            if (to != std::string::npos) done.push_back(line.substr(from, to - from));
        }
        // Without this the same lines would be read again after the next frame and each tick would
        // be listed over and over.
        engine::Trace::ClearCaptured();
    }
};

KitchenAutoplay::KitchenAutoplay(engine::Engine& engine) : s_(std::make_unique<State>(engine)) {
    // ReadTrace lives on the captured lines, so capturing is switched on before the first frame.
    engine::Trace::SetCapture(true);
}

KitchenAutoplay::~KitchenAutoplay() = default;

void KitchenAutoplay::BeforeFrame() {
    State& s = *s_;
    if (s.Ready()) {
        if (!s.planned) {
            s.planned = true;
            s.Plan();
            // The time spent waiting for the scene to be ready must not count against the limit of
            // the first step.
            s.stepStarted = s.simulated;
        }
        s.Run();
    }
    // Sent even while the scene is not ready. It also has to come after Run, so that what a step
    // just decided reaches the engine in this same frame.
    s.in.Feed();
}

void KitchenAutoplay::AfterFrame(float dt) {
    State& s = *s_;
    s.simulated += dt;
    ++s.frames;
    // Read after the engine step, so a line ticked in this frame is known to the steps when the
    // next one begins.
    s.ReadTrace();
}

// Lets one more simulated second pass after the last task, so late trace lines still get into the
// summary.
bool KitchenAutoplay::finished() const { return s_->endedAt >= 0 && s_->simulated - s_->endedAt > 1.0; }

std::string KitchenAutoplay::Summary() const {
    const State& s = *s_;
    engine::JsonObject o;
    o.Str("kind", "summary").Str("scene", "Kitchen");
    std::string done = "[";
    for (size_t i = 0; i < s.done.size(); ++i) {
        if (i) done += ",";
        // The names are escaped one by one, since the finished list is put into the object as raw
        // JSON.
        engine::AppendJsonString(done, s.done[i]);
    }
    done += "]";
    o.Raw("done", done).Bool("complete", s.complete);
    std::string failed = "[";
    for (size_t i = 0; i < s.failed.size(); ++i) {
        if (i) failed += ",";
        engine::AppendJsonString(failed, s.failed[i]);
    }
    failed += "]";
    o.Raw("failed", failed).Raw("simulated_seconds", OneDecimal(s.simulated)).Int("frames", s.frames);
    return o.str();
}

}  // namespace salon
