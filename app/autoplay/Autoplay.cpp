#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "app/autoplay/KitchenAutoplay.h"
#include "content/Content.h"
#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/RewardedInterPanel.h"
#include "src/gameplay/ControllerConversionTrigger.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/FirstTimeUserExperience.h"
#include "src/gameplay/LevelManager.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "src/hair/Instrument.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/FoamBrush.h"
#include "src/hair/HairStyle.h"
#include "src/hair/Razor.h"
#include "src/hair/Scissor.h"
#include "src/hair/Trimmer.h"
#include "src/hair/Triggerr1.h"
#include "src/hair/InstrumentController.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"

namespace salon {

using content::ControlNames;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr int kHoldFinger = 4;
constexpr double kHoldSeconds = 1.2;  // longer than the pick button's ring takes to fill
constexpr int kToolFinger = 3;
constexpr const char* kSalonName = "Autoplay Salon";  // typed when the game asks for the salon's name
constexpr float kLookDegreesPerPixel = 0.15f;   // the look pad's axis times the walker's look speed
constexpr float kCorridorZ = 0.3f;              // the open stretch between the stations and the door
constexpr int kLanes = 11;                      // downward strokes side by side over one side of the head
constexpr int kCarryFrames = 6;                 // frames to carry the scissors to the top of a stroke
constexpr float kStrokePixelsPerFrame = 12.0f;  // 360 px/s at 30 frames a second: a cutting speed
constexpr float kShavingNeedsSeconds = 125.0f;  // the clock foaming and shaving want left besides the cut

float Wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

float Deg(float rad) { return rad * 57.29578f; }

// A number as the summary writes it: one decimal.
std::string OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

struct Autoplay::State {
    engine::Engine& engine;
    Style style;
    explicit State(engine::Engine& e, Style s) : engine(e), style(s) {}

    // ----- what the player does with the fingers this frame
    struct Finger {
        bool down = false;
        Vec2 pos;
    };
    Finger look, tool;
    Vec2 tapAt;
    int tapFrames = 0;  // 2: put down this frame, 1: lift this frame
    Vec2 holdAt;
    double holdUntil = -1;  // a finger held on a button until this time
    std::vector<std::pair<std::string, float>> axes;
    std::string typing;  // text typed this frame

    // ----- what the play has shown so far
    int level = 0;
    int coinsBefore = 0;
    int served = 0;
    std::vector<double> accuracies;
    bool passed = false;
    bool ended = false;
    bool sawFailed = false;
    int failures = 0;
    double endedAt = -1;
    double simulated = 0;
    long long frames = 0;
    double realWait = 0;   // seconds to let pass before the next action
    int strokes = 0;       // cutting strokes in this barber visit
    int strokeStep = 0;    // frame within the current stroke
    int sideStrokes = 0;   // strokes on the current side: the lane of the next one
    int strokeFrames = 0;  // frames of the current downward stroke
    Vec2 strokeFrom, strokeTo;
    bool started = false;
    // In the staff kitchen the kitchen's own player plays.
    std::unique_ptr<KitchenAutoplay> kitchen;

    // ---------------------------------------------------------------- the work
    // What the haircut in the chair still asks of each tool, as a player
    // sees it on the head: stubble patches without foam (the brush), foamed
    // ones (the razor), tufts of short hair (the trimmer); the rest is the
    // scissors' work.
    enum ToolKind { kScissors = 0, kRazor = 1, kTrimmer = 2, kBrush = 3 };
    engine::Ref<Customer> workFor;
    std::vector<engine::Ref<Triggerr1>> patchList;
    std::vector<engine::Ref<GameObject>> trimList;
    bool givenUp[4] = {false, false, false, false};
    int lastLeft = -1;   // what was left of the current tool's work at the last side turn
    int turnsIdle = 0;   // side turns since that last went down
    int laneOnSide = 0;  // the current side's next trimmer lane

    void Survey(Customer& c) {
        if (workFor.get() == &c) return;
        workFor = &c;
        patchList.clear();
        trimList.clear();
        for (bool& g : givenUp) g = false;
        HairStyle* styleNow = c.curHairStyle.get();
        if (!styleNow) {
            workFor = nullptr;
            return;
        }
        engine::Transform& root = styleNow->transform();
        if (engine::Transform* patches = root.Find("ShavingPatches"))
            for (engine::Transform* p : patches->children())
                if (Triggerr1* t = p->gameObject().GetComponent<Triggerr1>()) patchList.emplace_back(t);
        if (engine::Transform* trimmed = root.Find("Trimmed"))
            for (engine::Transform* p : trimmed->children()) trimList.emplace_back(&p->gameObject());
        // Short of time, the two trips for the few shaving patches are the
        // first thing to go; the trimmer's share of the cut is worth its trip.
        if (TimerClock* clock = TimerClock::Instance.get(); clock && clock->remainingTime() < kShavingNeedsSeconds)
            givenUp[kBrush] = givenUp[kRazor] = true;
    }
    // The pieces still to do for a tool, in the world.
    std::vector<GameObject*> Targets(int kind) const {
        std::vector<GameObject*> out;
        if (kind == kBrush || kind == kRazor)
            for (const auto& p : patchList)
                if (p && p->gameObject().activeSelf() && p->generateParticles == (kind == kBrush))
                    out.push_back(&p->gameObject());
        if (kind == kTrimmer)
            for (const auto& t : trimList)
                if (t && t->activeSelf()) out.push_back(t.get());
        return out;
    }
    int WantedTool(Customer& c) {
        // The walkthrough leads to the scissors; the rest comes after it.
        if (Walkthrough()) return kScissors;
        // A player who stopped short, once handed in, cuts properly: a
        // revived customer is served with every tool they need.
        if (style != Style::Good && !(StopsShort() && sawFailed)) return kScissors;
        Survey(c);
        for (int kind : {kBrush, kRazor, kTrimmer})
            if (!givenUp[kind] && !Targets(kind).empty()) return kind;
        return kScissors;
    }
    static int KindOf(const Instrument* ins) {
        if (dynamic_cast<const Razor*>(ins)) return kRazor;
        if (dynamic_cast<const Trimmer*>(ins)) return kTrimmer;
        if (dynamic_cast<const FoamBrush*>(ins)) return kBrush;
        return kScissors;
    }

    // ---------------------------------------------------------------- looking
    // What the player keeps an eye on is looked up once and remembered; a
    // scene load or a destroy empties the handles and they are found again.
    // Things not there are looked for again only every so many frames.
    static constexpr long long kLookAgainFrames = 30;
    struct Seen {
        engine::Ref<GameObject> object;
        long long missedAt = -kLookAgainFrames;
    };
    std::unordered_map<std::string, Seen> named;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<ControllerConverter> converter;
    engine::Ref<InstrumentController> dispatcher;
    engine::Ref<CrossHair> rightPointer;
    std::vector<engine::Ref<Pickable>> pickables;
    long long pickablesAt = -kLookAgainFrames;
    engine::Ref<FirstTimeUserExperience> walkthrough;
    long long walkthroughMissedAt = -kLookAgainFrames;

    // The first-time walkthrough while it runs, or null.
    FirstTimeUserExperience* Walkthrough() {
        if (!walkthrough && frames - walkthroughMissedAt >= kLookAgainFrames) {
            walkthrough = engine.FindObjectOfType<FirstTimeUserExperience>();
            if (!walkthrough) walkthroughMissedAt = frames;
        }
        FirstTimeUserExperience* w = walkthrough.get();
        return w && w->isActiveAndEnabled() && w->step() <= FirstTimeUserExperience::kLastStep ? w : nullptr;
    }

    GameObject* Named(const char* name) {
        Seen& seen = named[name];
        if (!seen.object && frames - seen.missedAt >= kLookAgainFrames) {
            seen.object = engine.Find(name);
            if (!seen.object) seen.missedAt = frames;
        }
        return seen.object.get();
    }
    template <class T>
    T* One(engine::Ref<T>& cache) {
        if (!cache) cache = engine.FindObjectOfType<T>();
        return cache.get();
    }
    // The pickable things, seen afresh twice a second: aprons are made as
    // customers arrive.
    const std::vector<engine::Ref<Pickable>>& Pickables() {
        if (frames - pickablesAt >= kLookAgainFrames) {
            pickablesAt = frames;
            pickables.clear();
            for (Pickable* p : engine.FindObjectsOfType<Pickable>()) pickables.emplace_back(p);
        }
        return pickables;
    }

    // ---------------------------------------------------------------- input

    void Tap(const Vec2& p) {
        if (tapFrames > 0) return;
        tapAt = p;
        tapFrames = 2;
    }
    bool TapButton(const char* name) {
        GameObject* o = Named(name);
        if (!o || !o->activeInHierarchy()) return false;
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (!rt) return false;
        const engine::Rect r = rt->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        return true;
    }
    // Presses a button and keeps the finger on it for a while.
    bool HoldButton(const char* name, double seconds) {
        GameObject* o = Named(name);
        if (!o || !o->activeInHierarchy() || holdUntil >= 0) return false;
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (!rt) return false;
        const engine::Rect r = rt->screenRect();
        holdAt = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        holdUntil = simulated + seconds;
        return true;
    }
    bool Shown(const char* name) {
        GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    void Feed() {
        engine::InputFrame f;
        if (look.down) f.fingers.push_back({kLookFinger, look.pos, false, false});
        if (tool.down) f.fingers.push_back({kToolFinger, tool.pos, false, false});
        if (tapFrames == 2) f.fingers.push_back({kTapFinger, tapAt, false, false});
        if (tapFrames == 1) f.fingers.push_back({kTapFinger, tapAt, true, false});
        if (tapFrames > 0) --tapFrames;
        if (holdUntil >= 0) {
            const bool lift = simulated >= holdUntil;
            f.fingers.push_back({kHoldFinger, holdAt, lift, false});
            if (lift) holdUntil = -1;
        }
        f.axes = axes;
        f.text = std::move(typing);
        typing.clear();
        engine::Input::Feed(f);
    }

    // Turns the view toward a point by dragging the look pad; true when
    // the aim is within `tolerance` degrees.
    bool LookAt(const Vec3& eye, float yaw, float pitch, const Vec3& point, float tolerance) {
        const Vec3 d = point - eye;
        const float horiz = std::sqrt(d.x * d.x + d.z * d.z);
        const float wantYaw = Deg(std::atan2(d.x, d.z));
        const float wantPitch = Deg(std::atan2(-d.y, std::max(horiz, 1e-3f)));
        const float ey = Wrap180(wantYaw - yaw);
        const float ep = wantPitch - pitch;
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        const Vec2 home{w * 0.66f, h * 0.55f};
        if (!look.down) {
            look.down = true;
            look.pos = home;
        } else {
            const float dx = std::clamp(ey / kLookDegreesPerPixel * 0.6f, -60.0f, 60.0f);
            const float dy = std::clamp(-ep / kLookDegreesPerPixel * 0.6f, -40.0f, 40.0f);
            Vec2 next{look.pos.x + dx, look.pos.y + dy};
            if (next.x < w * 0.42f || next.x > w * 0.9f || next.y < h * 0.32f || next.y > h * 0.8f) {
                look.down = false;  // lift and put the finger back down next frame
            } else {
                look.pos = next;
            }
        }
        return std::fabs(ey) < tolerance && std::fabs(ep) < tolerance;
    }

    // Walks toward a floor point while looking at `aim`; true on arrival.
    bool WalkTo(const Vec3& feet, float yaw, const Vec3& spot, float within) {
        Vec3 d = spot - feet;
        d.y = 0;
        const float dist = d.magnitude();
        axes.clear();
        if (dist < within) return true;
        const float ey = Wrap180(Deg(std::atan2(d.x, d.z)) - yaw);
        // The stick is in the body's frame: forward and sideways.
        const float r = (ey)*3.14159265f / 180.0f;
        float fwd = std::cos(r), side = std::sin(r);
        const float speed = std::clamp(dist / 0.6f, 0.25f, 1.0f);
        axes = {{"Horizontal", side * speed}, {"Vertical", fwd * speed}};
        return false;
    }

    // ---------------------------------------------------------------- play

    void Walking(Manager& m, LevelManager& lm) {
        ChefController* hands = m.chefController.get();
        engine::Camera* cam = engine::Camera::main();
        GameObject* body = m.FPSPlayer.get();
        if (!hands || !cam || !body || !body->activeInHierarchy() || lm.waitingCustomers.empty()) {
            axes.clear();
            look.down = false;
            return;
        }
        Customer* customer = lm.waitingCustomers.front().get();
        if (!customer) return;
        const int chairIndex = customer->sittingPositionInd;
        if (chairIndex < 0 || chairIndex >= static_cast<int>(lm.sittingPositions.size())) return;
        ControllerConversionTrigger* chair = lm.sittingPositions[static_cast<size_t>(chairIndex)].get();
        if (!chair || !chair->apronAdjustingPosition) return;
        engine::Transform& apronPoint = *chair->apronAdjustingPosition;
        AdjustingPoint* catcher = apronPoint.gameObject().GetComponent<AdjustingPoint>();

        const Vec3 feet = body->transform().position();
        const Vec3 eye = cam->transform().position();
        const float yaw = body->transform().eulerAngles().y;
        const float pitch = Wrap180(cam->transform().localEulerAngles().x);
        Pickable* held = hands->curPicked.get();
        const bool apronOn = catcher && catcher->curObj;
        // A hand still reaching: stand and watch it take the thing.
        if (held && !hands->rightHandOccupied && !held->Picked) {
            axes.clear();
            look.down = false;
            return;
        }

        // What to reach for next, and where to stand for it.
        Vec3 aim, spot;
        const char* want = nullptr;
        Pickable* wantObj = nullptr;
        if (!apronOn && !held) {
            for (const engine::Ref<Pickable>& ref : Pickables()) {
                Pickable* p = ref.get();
                if (p && p->isActiveAndEnabled() && p->gameObject().name() == "Apron" && !p->Picked &&
                    m.apronHangingPoint &&
                    Vec3::Distance(p->transform().position(), m.apronHangingPoint->position()) < 0.6f)
                    wantObj = p;
            }
            if (!wantObj) {
                axes.clear();
                return;
            }
            aim = wantObj->transform().position() + wantObj->transform().rotation() * Vec3{0, -0.3f, 0};
            spot = {aim.x - 0.6f, 0, aim.z};
            want = "pick";
        } else if (!apronOn && held) {
            if (held->gameObject().name() != "Apron") {
                want = nullptr;  // holding something else: put it down where it is aimed
            }
            aim = apronPoint.position();
            // From beside the chair and inside its volume: from behind, the
            // head is in the way, and from outside the volume's wall is.
            spot = {aim.x + 0.65f, 0, aim.z};
            want = "drop";
        } else if (const int wanted = WantedTool(*customer);
                   held &&
                   (!ControllerConverter::HeldTool(held) || KindOf(ControllerConverter::HeldTool(held)) != wanted)) {
            // The wrong thing in hand: back down on the trolley's mat, in
            // its own place there, clear of the others.
            aim = held->orgParent ? held->orgParent->TransformPoint(held->myLocalPosition) : held->myLocalPosition;
            spot = {aim.x + 0.9f, 0, aim.z};
            want = "drop";
        } else if (!held) {
            GameObject* tool =
                static_cast<size_t>(wanted) < m.tools.size() ? m.tools[static_cast<size_t>(wanted)].get() : nullptr;
            if (!tool) return;
            wantObj = tool->GetComponent<Pickable>();
            // A tool still locked on the trolley (the razor before the foam
            // is done) is not waited for.
            // The walkthrough hands the scissors over at the trolley: walk
            // there and wait for them.
            const FirstTimeUserExperience* walk = Walkthrough();
            const bool guided = walk && wantObj && walk->scisor.get() == wantObj;
            if (!wantObj || (!tool->CompareTag("Pickable") && !guided)) {
                givenUp[wanted] = true;
                return;
            }
            aim = tool->transform().position();
            spot = {aim.x + 0.9f, 0, aim.z};
            want = "pick";
        } else {
            // Into the chair's volume with the scissors, and over to barber mode.
            const engine::Transform* stand = &chair->transform();
            spot = {stand->position().x, 0, stand->position().z - 0.7f};
            aim = chair->camTarget ? chair->camTarget->position() : stand->position();
            want = "convert";
        }

        // The corridor first when the spot lies across the room.
        Vec3 go = spot;
        Vec3 flat = spot - feet;
        flat.y = 0;
        if (flat.magnitude() > 1.6f && std::fabs(feet.z - kCorridorZ) > 0.4f && std::fabs(feet.x - spot.x) > 1.0f)
            go = {feet.x + (spot.x - feet.x) * 0.2f, 0, kCorridorZ};
        const bool there = WalkTo(feet, yaw, go, 0.12f) && go.x == spot.x && go.z == spot.z;
        Vec3 lookPoint = there ? aim : Vec3{go.x, eye.y - 0.2f, go.z};
        if (!there && flat.magnitude() < 1.2f) lookPoint = aim;
        // Face where the feet go until close, then aim.
        if (!there && (go - feet).magnitude() > 0.4f) {
            Vec3 ahead = feet + (go - feet).normalized() * 2.0f;
            lookPoint = {ahead.x, eye.y - 0.3f, ahead.z};
        }
        const bool aimed = LookAt(eye, yaw, pitch, lookPoint, there ? 1.0f : 6.0f);
        if (!there || !aimed || realWait > 0) return;

        if (std::string(want) == "convert") {
            if (Shown(ControlNames::ConvertButton)) {
                TapButton(ControlNames::ConvertButton);
                look.down = false;
                realWait = 0.5;
            }
            return;
        }
        if (!rightPointer)
            for (CrossHair* c : engine.FindObjectsOfType<CrossHair>())
                if (!c->leftCrosshair) rightPointer = c;
        CrossHair* pointer = rightPointer.get();
        if (!pointer || !pointer->PickBtn || !pointer->PickBtn->gameObject().activeInHierarchy()) return;
        const engine::Collider* hit = pointer->getHit().collider.get();
        // Any apron on the hanger will do: a customer who arrives while the
        // last apron still hangs there brings another one to the same hook.
        auto sameKind = [&](const engine::Collider* c) {
            if (!c || !wantObj) return false;
            if (&c->gameObject() == &wantObj->gameObject()) return true;
            const Pickable* p = c->gameObject().GetComponentInParent<Pickable>();
            return p && !p->Picked && p->gameObject().name() == "Apron" && wantObj->gameObject().name() == "Apron";
        };
        if (want == std::string("pick") && !sameKind(hit)) return;
        // The apron is taken with a tap, a tool by holding the button until
        // its ring is full.
        if (want == std::string("pick") && ControllerConverter::HeldTool(wantObj)) {
            HoldButton(ControlNames::PickRight, kHoldSeconds);
            realWait = kHoldSeconds + 1.2;
        } else {
            TapButton(ControlNames::PickRight);
            realWait = 1.2;
        }
    }

    // The salon's name, when the game asks for it: a tap on the field, the
    // name typed, and Save once the dialog has settled. True while the
    // dialog is up.
    double nameShownAt = -1;
    double nameSubmittedAt = -2;  // once per opening: the dialog stays up while it slides away
    bool NameDialog() {
        if (!Shown(ControlNames::NameDialog)) {
            nameShownAt = -1;
            return false;
        }
        axes.clear();
        look.down = false;
        tool.down = false;
        if (nameShownAt < 0) nameShownAt = simulated;
        if (simulated - nameShownAt < 0.6 || realWait > 0) return true;
        GameObject* box = Named(ControlNames::NameField);
        auto* field = box ? box->GetComponent<engine::InputField>() : nullptr;
        GameObject* saveObj = Named(ControlNames::NameSubmit);
        auto* save = saveObj ? saveObj->GetComponent<engine::Button>() : nullptr;
        if (!field || !save) return true;
        if (!field->isFocused() && field->text().empty()) {
            TapButton(ControlNames::NameField);
        } else if (field->text().empty()) {
            typing = kSalonName;
        } else if (save->IsInteractable() && nameSubmittedAt < nameShownAt) {
            TapButton(ControlNames::NameSubmit);
            nameSubmittedAt = simulated;
        }
        realWait = 0.3;
        return true;
    }

    void Barber(Manager& m, LevelManager& lm, ControllerConverter& conv) {
        axes.clear();
        look.down = false;
        Customer* next = lm.waitingCustomers.empty() ? nullptr : lm.waitingCustomers.front().get();
        Instrument* ins = conv.curInstrument.get();
        engine::Camera* cam = engine::Camera::main();
        if (!next || conv.curCustomer.get() != next || !ins || !cam) {
            tool.down = false;
            if (realWait <= 0 && TapButton(ControlNames::ExitBarber)) realWait = 0.5;
            return;
        }
        // Each tool does its part; with the wrong one in hand, back to the
        // trolley.
        const int kind = KindOf(ins);
        const bool atRest =
            !ins->Using && engine::Vec3::Distance(ins->transform().localPosition(), ins->startPosition) < 1e-4f;
        if (kind != WantedTool(*next) && !tool.down && atRest) {
            if (realWait <= 0 && TapButton(ControlNames::ExitBarber)) realWait = 0.5;
            return;
        }
        if (kind != kScissors) {
            ToolWork(kind, conv, *ins, *cam);
            return;
        }
        // A player hands in once this customer's progress bar is past the
        // mark and the Done button is up, at the end of a side rather than
        // halfway over it.
        const bool doneShown = m.DoneBtn && m.DoneBtn->activeInHierarchy();
        const bool cutEnough = m.innerBar && m.innerBar->fillAmount() > 0.75f;
        const bool handIn =
            StopsShort() && !sawFailed ? strokes >= 6 : doneShown && cutEnough && sideStrokes == 0;
        if (handIn && !tool.down) {
            if (StopsShort() && !sawFailed) {
                // A poor barber stops early and waits for the clock to take it.
                return;
            }
            if (realWait <= 0 && TapButton(ControlNames::DoneButton)) realWait = 1.0;
            return;
        }
        if (realWait > 0) return;
        // A finger put on the tool stops the orbit, so a side turn is let
        // finish before the next stroke.
        if (auto* dispatch = One(dispatcher))
            if (CameraMovement* orbit = dispatch->camController.get();
                orbit && orbit->enabled() && !tool.down &&
                engine::Quat::Angle(cam->transform().rotation(), orbit->desiredRotation) > 0.5f)
                return;
        const Vec3 head = conv.target ? conv.target->position() : Vec3{};
        const Vec3 c = cam->WorldToScreenPoint(head);
        const Vec3 up = cam->WorldToScreenPoint(head + cam->transform().up() * 0.13f);
        const float radius = std::max(20.0f, std::fabs(up.y - c.y));
        // The scalp the scissors slide over, as it looks on the screen.
        const float scalp = radius * 0.11f / 0.13f;
        if (!tool.down) {
            // The scissors glide back to their rest after a stroke; a player
            // waits for them there rather than grabbing them on the way.
            if (ins->Using || engine::Vec3::Distance(ins->transform().localPosition(), ins->startPosition) > 1e-4f)
                return;
            // A finger on the scissors where they rest; the stroke follows.
            const Vec3 t = cam->WorldToScreenPoint(ins->transform().position());
            tool.down = true;
            tool.pos = {t.x, t.y};
            strokeStep = -kCarryFrames;
            // Side by side lanes over the whole head, shifted by half a lane
            // on every other round so a second round cuts between the first.
            const int sides = std::max<int>(1, static_cast<int>(m.playerSidesPos.size()));
            const int round = strokes / (kLanes * sides);
            const float lane = (static_cast<float>(sideStrokes) + (round % 2 ? 0.5f : 0.0f)) / (kLanes - 1);
            const float dx = (lane * 2.0f - 1.0f) * scalp * 1.05f;
            const float over = std::sqrt(std::max(0.0f, scalp * scalp * 1.2f - dx * dx));
            strokeFrom = {c.x + dx, c.y + over + 12.0f};
            strokeTo = {c.x + dx, c.y - scalp * 1.4f};
            strokeFrames = std::max(4, static_cast<int>((strokeFrom.y - strokeTo.y) / kStrokePixelsPerFrame));
            return;
        }
        ++strokeStep;
        if (strokeStep < 0) {
            // Carry the scissors up over the head; moving up never cuts.
            const float k = static_cast<float>(strokeStep + kCarryFrames) / kCarryFrames;
            tool.pos = Vec2::Lerp(tool.pos, strokeFrom, std::min(1.0f, k + 0.2f));
            return;
        }
        if (strokeStep <= strokeFrames) {
            // Down fast enough to cut, slowly enough that the thin blade meets
            // every strand on its way instead of stepping over them.
            tool.pos = Vec2::Lerp(strokeFrom, strokeTo, static_cast<float>(strokeStep) / strokeFrames);
            return;
        }
        tool.down = false;
        ++strokes;
        if (++sideStrokes >= kLanes) {
            sideStrokes = 0;
            TapButton(ControlNames::SideRight);
            realWait = 0.8;
        }
    }

    // Moves the finger of a stroke on; true when the stroke is over.
    bool StepStroke() {
        ++strokeStep;
        if (strokeStep < 0) {
            const float k = static_cast<float>(strokeStep + kCarryFrames) / kCarryFrames;
            tool.pos = Vec2::Lerp(tool.pos, strokeFrom, std::min(1.0f, k + 0.2f));
            return false;
        }
        if (strokeStep <= strokeFrames) {
            tool.pos = Vec2::Lerp(strokeFrom, strokeTo, static_cast<float>(strokeStep) / strokeFrames);
            return false;
        }
        tool.down = false;
        return true;
    }

    void TurnSide(int left) {
        TapButton(ControlNames::SideRight);
        realWait = 0.8;
        laneOnSide = 0;
        if (left < lastLeft || lastLeft < 0) turnsIdle = 0;
        else ++turnsIdle;
        lastLeft = left;
    }

    // The brush, the razor and the trimmer at work on what they are for:
    // the patches and tufts seen from this side, stroke by stroke, then the
    // next side.
    void ToolWork(int kind, ControllerConverter& conv, Instrument& ins, engine::Camera& cam) {
        if (tool.down) {
            StepStroke();
            return;
        }
        if (realWait > 0) return;
        if (auto* dispatch = One(dispatcher))
            if (CameraMovement* orbit = dispatch->camController.get();
                orbit && orbit->enabled() &&
                engine::Quat::Angle(cam.transform().rotation(), orbit->desiredRotation) > 0.5f)
                return;
        if (ins.Using || engine::Vec3::Distance(ins.transform().localPosition(), ins.startPosition) > 1e-4f) return;
        const std::vector<GameObject*> left = Targets(kind);
        if (left.empty()) return;
        // Nothing done over two rounds of the head: what is left is out of reach.
        if (turnsIdle >= 8) {
            givenUp[kind] = true;
            turnsIdle = 0;
            lastLeft = -1;
            return;
        }
        const Vec3 head = conv.target ? conv.target->position() : Vec3{};
        const Vec3 eye = cam.transform().position();
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        std::vector<Vec2> seen;
        for (GameObject* t : left) {
            const Vec3 p = t->transform().position();
            // Facing the camera, on the screen.
            if (Vec3::Dot((p - head).normalized(), (eye - head).normalized()) < 0.35f) continue;
            const Vec3 sp = cam.WorldToScreenPoint(p);
            if (sp.z <= 0 || sp.x < 40 || sp.x > w - 40 || sp.y < 40 || sp.y > h - 40) continue;
            seen.push_back({sp.x, sp.y});
        }
        if (seen.empty()) {
            TurnSide(static_cast<int>(left.size()));
            return;
        }
        const Vec3 rest = cam.WorldToScreenPoint(ins.transform().position());
        tool.down = true;
        tool.pos = {rest.x, rest.y};
        strokeStep = -kCarryFrames;
        if (kind == kTrimmer) {
            // Upward lanes side by side over the tufts in view: the trimmer
            // takes what it runs over while it does not move down.
            float x0 = seen[0].x, x1 = x0, y0 = seen[0].y, y1 = y0;
            for (const Vec2& p : seen) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            constexpr float kLaneGap = 34.0f;
            const int lanes = std::max(1, static_cast<int>((x1 - x0) / kLaneGap) + 1);
            if (laneOnSide >= lanes) {
                TurnSide(static_cast<int>(left.size()));
                tool.down = false;
                return;
            }
            const float x = x0 + static_cast<float>(laneOnSide++) * kLaneGap;
            strokeFrom = {x, y0 - 24.0f};
            strokeTo = {x, y1 + 24.0f};
            strokeFrames = std::max(4, static_cast<int>((strokeTo.y - strokeFrom.y) / 20.0f));
            return;
        }
        // Brush and razor: one stroke down through the patch. The razor
        // needs the speed to shave; the brush lathers whichever way it goes.
        const Vec2 p = seen[0];
        strokeFrom = {p.x, p.y + 36.0f};
        strokeTo = {p.x, p.y - 36.0f};
        strokeFrames = std::max(4, static_cast<int>((strokeFrom.y - strokeTo.y) / kStrokePixelsPerFrame));
    }

    void Results(Manager& m) {
        tool.down = false;
        look.down = false;
        axes.clear();
        if (realWait > 0) return;
        // The strips slide in past the level buttons; a player waits for
        // them to stop before tapping.
        for (engine::TweenPosition* strip : {m.LEPenalResumeToComplete.get(), m.LEPenalResumeToFail.get()})
            if (strip && strip->gameObject().activeInHierarchy() && strip->isPlaying()) return;
        if (Shown(ControlNames::NextCustomer)) {
            TapButton(ControlNames::NextCustomer);
            realWait = 1.0;
        } else if (Shown(ControlNames::TryAgain) && style != Style::Idle) {
            // The clock's ring stays full after a time-up: only a revive
            // gives time back. Without one, keep cutting and be timed out
            // again.
            if ((style == Style::Poor || style == Style::Skip) && Revive()) return;
            TapButton(ControlNames::TryAgain);
            realWait = 1.0;
        }
    }

    // The revive video, once for each failed hand-in: a player waits a
    // little for a video to load, and keeps cutting when none comes. True
    // while it is waiting or has just asked.
    int reviveAskedAt = -1;
    double reviveWaitFrom = -1;
    bool Revive() {
        AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
        if (!ads || reviveAskedAt == failures || !Shown(ControlNames::Revive)) return false;
        if (!ads->videoReady()) {
            if (reviveWaitFrom < 0) reviveWaitFrom = simulated;
            if (simulated - reviveWaitFrom < kVideoPatience) return true;
        }
        reviveWaitFrom = -1;
        reviveAskedAt = failures;
        TapButton(ControlNames::Revive);
        realWait = 1.0;
        return true;
    }
    static constexpr double kVideoPatience = 10.0;

    // The house adverts come first while they are up: an interstitial is
    // closed once it can be, a countdown is let run, and a video is watched
    // to its end, or with the skip style skipped at once. True while one is
    // up, when nothing else is touched.
    bool Adverts() {
        AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
        if (!ads) return false;
        // The countdown card is asked of the service itself: looked up by
        // name it may be seen only some frames after it came up, and a tap
        // meant for the results beneath would land on it.
        const bool countdown = ads->RewardPanel && ads->RewardPanel->gameObject().activeInHierarchy();
        const bool up = ads->fullScreenShowing() || countdown;
        if (!up) return false;
        axes.clear();
        look.down = false;
        tool.down = false;
        if (realWait > 0) return true;
        if (ads->videoPlaying()) {
            if (style == Style::Skip && TapButton(ControlNames::AdSkip)) realWait = 0.5;
        } else if (ads->closeOffered() && TapButton(ControlNames::AdClose)) {
            realWait = 0.5;
        }
        return true;
    }

    // The poor and skip players stop cutting short and let the clock hand
    // the customer in.
    bool StopsShort() const { return style == Style::Poor || style == Style::Skip; }

    // The skip style takes the more-time offer whenever it is made.
    void MoreTimeOffer() {
        if (style != Style::Skip || realWait > 0 || !AdsManagerWrapper::Instance) return;
        if (TapButton(ControlNames::MoreTimeWatch)) realWait = 1.0;
    }

    // ---------------------------------------------------------------- menus

    // The screens before the salon, played as a player would: the intro is
    // watched to its end, the menu's note is closed, Play is pressed, and on
    // the level selection the next level to play is picked. True while one of
    // those screens is up.
    std::string scene;
    double sceneShownAt = 0;
    bool Menus() {
        const std::string& now = engine.scenes().activeName();
        if (now != scene) {
            scene = now;
            sceneShownAt = simulated;
        }
        const bool menu = scene == kSplashScene || scene == "MainMenu" || scene == "LevelSelection";
        if (!menu) return false;
        axes.clear();
        look.down = false;
        tool.down = false;
        if (scene == kSplashScene) return true;
        // A screen is looked at a moment before it is touched: its parts
        // slide and fade in first.
        const bool settled = simulated - sceneShownAt > 0.8 && realWait <= 0;
        if (scene == "MainMenu") {
            if (!settled) return true;
            if (Shown(ControlNames::NotePanel)) {
                if (TapButton(ControlNames::NoteOk)) realWait = 0.5;
            } else if (!Shown(ControlNames::MenuLoading) && TapButton(ControlNames::PlayButton)) {
                realWait = 1.0;
            }
            return true;
        }
        if (scene == "LevelSelection") {
            if (!settled || Shown(ControlNames::LevelLoading)) return true;
            // The first level not completed yet, the last one once all are.
            const int next = std::clamp(Global::compLevels + 1, 1, Manager::kLastLevel);
            const std::string name = ControlNames::LevelButton(next);
            GameObject* b = Named(name.c_str());
            auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
            if (button && button->IsInteractable() && TapButton(name.c_str())) realWait = 1.0;
        }
        return true;
    }

    void ReadTrace() {
        for (const std::string& line : engine::Trace::captured()) {
            if (line.find("\"kind\":\"results\"") == std::string::npos) continue;
            const size_t a = line.find("\"accuracy\":");
            if (a != std::string::npos) accuracies.push_back(std::atof(line.c_str() + a + 11));
            if (line.find("\"variant\":\"failed\"") != std::string::npos) {
                sawFailed = true;
                ++failures;
                if (style == Style::Idle) End(false);
                // A second time-up with no revive to be had: the customer is lost.
                if (style == Style::Poor && failures >= 2 && !AdService::Current()) End(false);
                // The skipped videos give nothing: the second time-up is final.
                if (style == Style::Skip && failures >= 2) End(false);
            } else {
                ++served;
                if (line.find("\"variant\":\"complete\"") != std::string::npos) End(true);
            }
        }
        engine::Trace::ClearCaptured();
    }

    void End(bool pass) {
        if (ended) return;
        passed = pass;
        ended = true;
        endedAt = simulated;
    }
};

bool Autoplay::ParseStyle(const std::string& name, Style& style) {
    if (name == "good" || name.empty()) style = Style::Good;
    else if (name == "poor") style = Style::Poor;
    else if (name == "idle") style = Style::Idle;
    else if (name == "skip") style = Style::Skip;
    else return false;
    return true;
}

Autoplay::Autoplay(engine::Engine& engine, Style style) : s_(std::make_unique<State>(engine, style)) {
    engine::Trace::SetCapture(true);
    s_->coinsBefore = Global::Coin;
}

Autoplay::~Autoplay() = default;

void Autoplay::BeforeFrame() {
    State& s = *s_;
    if (s.kitchen || s.engine.scenes().activeName() == "Kitchen") {
        if (!s.kitchen) s.kitchen = std::make_unique<KitchenAutoplay>(s.engine);
        s.kitchen->BeforeFrame();
        return;
    }
    if (s.Adverts() || s.Menus()) {
        s.Feed();
        return;
    }
    Manager* m = Manager::manager.get();
    // The play is counted from the salon on: the level the menus chose and
    // the balance it started with.
    if (!s.started && m) {
        s.started = true;
        s.level = Global::Level;
        s.coinsBefore = Global::Coin;
    }
    LevelManager* lm = s.One(s.levelManager);
    ControllerConverter* conv = s.One(s.converter);
    if (s.style != Style::Idle && s.NameDialog()) {
        // Nothing else is played while the salon's name is asked.
    } else if (s.Shown(ControlNames::TapToStart)) {
        // The first-time overlay waits for a tap once its rings are full.
        if (s.Shown(ControlNames::TutorialText)) s.TapButton(ControlNames::TapToStart);
    } else if (s.style != Style::Idle && !s.ended && m && lm && conv) {
        s.MoreTimeOffer();
        if (m->LevelEndPanel && m->LevelEndPanel->activeInHierarchy()) {
            s.Results(*m);
        } else if (conv->curControllerMode == ControllerModes::BarberMode) {
            s.Barber(*m, *lm, *conv);
        } else {
            s.strokes = s.StopsShort() && !s.sawFailed ? 0 : s.strokes;
            s.Walking(*m, *lm);
        }
    } else {
        s.axes.clear();
        s.look.down = false;
        s.tool.down = false;
    }
    s.Feed();
}

void Autoplay::AfterFrame(float dt) {
    State& s = *s_;
    if (s.kitchen) {
        s.kitchen->AfterFrame(dt);
        return;
    }
    s.simulated += dt;
    ++s.frames;
    if (s.realWait > 0) s.realWait -= dt;
    s.ReadTrace();
}

bool Autoplay::finished() const {
    if (s_->kitchen) return s_->kitchen->finished();
    // A moment after the verdict so the pay and stored progress land.
    return s_->ended && s_->simulated - s_->endedAt > 3.0;
}

std::string Autoplay::Summary() const {
    const State& s = *s_;
    if (s.kitchen) return s.kitchen->Summary();
    std::string acc = "[";
    for (size_t i = 0; i < s.accuracies.size(); ++i) acc += (i ? "," : "") + OneDecimal(s.accuracies[i]);
    acc += "]";
    const int completed =
        engine::Prefs::HasKey(PrefKeys::CompletedLevels) ? engine::Prefs::GetInt(PrefKeys::CompletedLevels) : 0;
    return std::string("{\"kind\":\"summary\",\"level\":") + std::to_string(s.level) +
           ",\"served\":" + std::to_string(s.served) + ",\"accuracies\":" + acc +
           ",\"passed\":" + (s.passed ? "true" : "false") +
           ",\"coins\":" + std::to_string(Global::Coin - s.coinsBefore) + ",\"Coin\":" + std::to_string(Global::Coin) +
           ",\"CompletedLevels\":" + std::to_string(completed) + ",\"simulated_seconds\":" + OneDecimal(s.simulated) +
           ",\"frames\":" + std::to_string(s.frames) + "}";
}

void Autoplay::EmitSummary() const {
    const std::string line = Summary();
    engine::Trace::EmitLine(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace salon
