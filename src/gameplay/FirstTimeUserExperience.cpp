/*
 * Runs the tutorial as one coroutine that Start launches after taking the guided objects' tags
 * away. Each step announces itself through Enter, switches its visual aids on or off through small
 * null-tolerant helpers, then suspends until a condition on live scene state holds. Control
 * returns to the player by handing a tag back just before the wait that needs it, so the order of
 * retagging and waiting matters. Conditions that read a scene reference count a missing one as
 * fulfilled, which keeps an incomplete scene from stalling the sequence.
 */
#include "src/gameplay/FirstTimeUserExperience.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "src/common/Tags.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/ShopName.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/OnTriggerEnterAction.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/Cloth.h"

namespace salon {

namespace {

// Accepts null so that callers can pass optional scene references straight through.
void Untag(engine::GameObject* o) {
    if (o) o->SetTag(Tags::Untagged);
}

// What the pointer touches now, or null.
const engine::Collider* Aimed(const CrossHair* c) { return c ? c->getHit().collider.get() : nullptr; }

}  // namespace

// Strips the tags, hides the Done button and launches the walkthrough. Missing references are only
// logged: the sequence still starts, because its conditions let an absent object through.
void FirstTimeUserExperience::Start() {
    // Nothing guided can be picked up or dropped on until its step.
    Untag(apron ? &apron->gameObject() : nullptr);
    Untag(scisor ? &scisor->gameObject() : nullptr);
    Untag(apronAdjustingPoint ? &apronAdjustingPoint->gameObject() : nullptr);
    Untag(rack ? &rack->gameObject() : nullptr);
    if (Manager* m = Manager::manager.get(); m && m->DoneBtn) m->DoneBtn->SetActive(false);
    if (!apron || !scisor || !apronAdjustingPoint || !crosshair || !controllerConverter)
        engine::Log::Warning("FirstTimeUserExperience '" + gameObject().name() +
                             "': the apron, the scissors, the apron's point, the pointer and the mode switch must "
                             "be set; a step waiting on a missing one is passed over");
    StartSequence(Walkthrough());
}

// Records the step and traces it before touching the dialogue bar, so a step without a line still
// appears in the trace. With a null line the bar keeps the text of the previous step.
void FirstTimeUserExperience::Enter(int step, const char* line) {
    step_ = step;
    engine::JsonObject o;
    o.Int("step", step);
    if (line) o.Str("line", line);
    engine::Trace::Emit("guide", o);
    if (!line) return;
    if (Dialogue* d = Dialogue::DLG.get()) d->UpdateDlg(line);
    else engine::Log::WarningOnce("FirstTimeUserExperience: the scene has no dialogue bar for the guide's lines");
}

// The field name serves only the log message, which tells whoever set up the scene which reference
// is empty.
void FirstTimeUserExperience::Show(const engine::Ref<engine::GameObject>& o, bool on, const char* field) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
    else engine::Log::WarningOnce(std::string("FirstTimeUserExperience: ") + field + " is not set");
}

void FirstTimeUserExperience::ShowPoint(int i, bool on) {
    if (OnTriggerEnterAction* a = actions[i].get()) a->gameObject().SetActive(on);
}

void FirstTimeUserExperience::RemoveIndicators() {
    if (OffScreenIndicator* ind = indicatorMgr.get()) ind->RemoveAllIndicators();
}

// A null target still clears the old arrows unless `keep` is set, so a step whose object is
// missing does not leave the previous step's arrow up.
void FirstTimeUserExperience::PointAt(engine::Transform* target, bool keep) {
    if (!keep) RemoveIndicators();
    if (OffScreenIndicator* ind = indicatorMgr.get(); ind && target) ind->AddIndicator(target, 0);
}

// The same tween serves steps 5, 8 and 11, so it is rewound first; otherwise a later step would
// start from where the earlier run left it.
void FirstTimeUserExperience::PlayPickTween() {
    if (engine::TweenScale* t = pickBtnTween.get()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

// Activates the object before enabling and playing its tween.
void FirstTimeUserExperience::Hint(bool on) {
    engine::TweenScale* t = changeControlsAnimator.get();
    if (!t) return;
    t->gameObject().SetActive(on);
    t->SetEnabled(on);
    if (on) t->PlayForward();
    else t->Stop();
}

// A missing marker counts as reached, since nothing could ever set `triggerOnce` for it.
bool FirstTimeUserExperience::PointArrived(int i) const {
    const OnTriggerEnterAction* a = actions[i].get();
    return !a || a->triggerOnce;
}

bool FirstTimeUserExperience::BarberMode() const {
    const ControllerConverter* c = controllerConverter.get();
    return !c || c->curControllerMode == ControllerModes::BarberMode;
}

// Gives null for a missing marker, which PointAt accepts.
static engine::Transform* PointOf(const engine::Ref<OnTriggerEnterAction>& a) { return a ? &a->transform() : nullptr; }

// The whole tutorial from top to bottom: each block sets up one step, and the co_await closing it
// holds the next block back. Cleanup of a step's icons sits at the start of the following block,
// so a new aid has to be switched off there too.
engine::Sequence FirstTimeUserExperience::Walkthrough() {
    // Conditions capture only `this`: every handle they read is a field.
    Enter(0);
    if (!engine::Prefs::HasKey(PrefKeys::ShopName)) {
        if (ShopName* naming = shopNameSetting.get()) naming->TakeShopName();
        else engine::Log::Warning("FirstTimeUserExperience: there is no salon-name dialog; the name is not asked");
    }
    // With a name already stored, TakeShopName was not called, so this passes as soon as
    // `updatingName` is false.
    co_await engine::Until([this] { return !shopNameSetting || !shopNameSetting->updatingName; });

    Enter(1);
    co_await engine::Seconds(1.0f);

    Enter(2, "Use Joy Stick & Move To Highlighted Point");
    // These objects lose their tags here and this sequence does not give them back; only the
    // apron, its point and the scissors are tagged again below.
    for (const engine::Ref<engine::Transform>& t : tagChangingObjs) Untag(t ? &t->gameObject() : nullptr);
    if (engine::TweenPosition* bar = DialogueBar.get()) {
        bar->gameObject().SetActive(true);
        bar->PlayForward();
    }
    PointAt(PointOf(actions[0]), true);
    Show(focusImg, true, "focusImg");
    Show(joyStickTapIcon, true, "joyStickTapIcon");
    if (engine::GameObject* joy = joyStick.get()) {
        // The position among the siblings is saved before the joystick moves to the end, where it
        // is drawn above `focusImg`. Step 3 restores it, so nothing in between may overwrite
        // `prevChild`.
        prevChild = joy->transform().GetSiblingIndex();
        joy->transform().SetAsLastSibling();
    }
    // Forward or to the right; pulling back or to the left does not count.
    co_await engine::Until(
        [] { return engine::Input::GetAxis("Vertical") > 0.0f || engine::Input::GetAxis("Horizontal") > 0.0f; });

    Enter(3);
    Show(focusImg, false, "focusImg");
    Show(joyStickTapIcon, false, "joyStickTapIcon");
    if (engine::GameObject* joy = joyStick.get()) joy->transform().SetSiblingIndex(prevChild);
    co_await engine::Until([this] { return PointArrived(0); });

    Enter(4, "Swipe On Screen To Point To Apron");
    // Without `keep`, this takes down the arrow to the first marker before pointing at the apron.
    PointAt(apron ? &apron->transform() : nullptr);
    if (apron) apron->gameObject().SetTag(Tags::Pickable);
    Show(joyStick, false, "joyStick");
    Show(tapIcon, true, "tapIcon");
    ShowPoint(0, false);
    Show(tapToPickTxt, true, "tapToPickTxt");
    // Aiming is judged by the Cloth component on the object hit, not by comparing it with `apron`.
    co_await engine::Until([this] {
        const engine::Collider* hit = Aimed(crosshair.get());
        return !crosshair || (hit && hit->gameObject().GetComponent<Cloth>());
    });

    Enter(5);
    Show(tapIcon, false, "tapIcon");
    PlayPickTween();
    co_await engine::Until([this] { return !apron || apron->Picked; });

    Enter(6, "Go To The Customer Highlighted Point");
    Show(tapToPickTxt, false, "tapToPickTxt");
    Show(joyStick, true, "joyStick");
    ShowPoint(1, true);
    PointAt(PointOf(actions[1]));
    co_await engine::Until([this] { return PointArrived(1); });

    Enter(7, "Point On Customer To Put Apron On");
    RemoveIndicators();
    // The drop point becomes usable only now, with the player already at the customer, so the
    // apron cannot be put there during the walk.
    if (apronAdjustingPoint) apronAdjustingPoint->gameObject().SetTag(Tags::Dropable);
    Show(joyStick, false, "joyStick");
    Show(tapIcon, true, "tapIcon");
    ShowPoint(1, false);
    co_await engine::Until([this] {
        const engine::Collider* hit = Aimed(crosshair.get());
        return !crosshair || (hit && hit->gameObject().GetComponent<AdjustingPoint>());
    });

    Enter(8);
    Show(tapToDropTxt, true, "tapToDropTxt");
    Show(tapIcon, false, "tapIcon");
    PlayPickTween();
    // Step 5 ended with `Picked` true, so its return to false is what shows that the apron has
    // left the hand.
    co_await engine::Until([this] { return !apron || !apron->Picked; });

    Enter(9, "Go To The Rack On Highlighted Point To Pick Scissor");
    Show(tapToDropTxt, false, "tapToDropTxt");
    Show(joyStick, true, "joyStick");
    ShowPoint(2, true);
    // Step 7 removed the indicators and the guide has added none since, so `keep` leaves no old
    // arrow of its own behind.
    PointAt(PointOf(actions[2]), true);
    co_await engine::Until([this] { return PointArrived(2); });

    Enter(10, "Swipe To Point To Silver Scissor");
    Show(joyStick, false, "joyStick");
    Show(tapIcon, true, "tapIcon");
    ShowPoint(2, false);
    if (scisor) scisor->gameObject().SetTag(Tags::Pickable);
    PointAt(scisor ? &scisor->transform() : nullptr);
    // Unlike the apron's step, this accepts whatever object carries the Pickable tag; the next
    // wait is the one tied to the scissors.
    co_await engine::Until([this] {
        const engine::Collider* hit = Aimed(crosshair.get());
        return !crosshair || (hit && hit->gameObject().CompareTag(Tags::Pickable));
    });

    Enter(11);
    Show(tapToPickTxt, true, "tapToPickTxt");
    PlayPickTween();
    Show(tapIcon, false, "tapIcon");
    co_await engine::Until([this] { return !scisor || scisor->Picked; });

    Enter(12, "Go To The Customer On Highlighted Point");
    Show(tapToPickTxt, false, "tapToPickTxt");
    Show(joyStick, true, "joyStick");
    ShowPoint(3, true);
    Hint(true);
    PointAt(PointOf(actions[3]));
    // Switching to barber mode also ends the walk, so a player who converts before touching the
    // marker is not held here.
    co_await engine::Until([this] { return PointArrived(3) || BarberMode(); });

    Enter(13);
    Show(joyStick, false, "joyStick");
    RemoveIndicators();
    // Passes at once if barber mode is what ended the previous wait; otherwise the player stands
    // at the marker and must still convert.
    co_await engine::Until([this] { return BarberMode(); });

    Enter(14, "Drag Scissor To Cut Hairs");
    Show(joyStick, true, "joyStick");
    Hint(false);
    Show(instrumentTapIcon, true, "instrumentTapIcon");
    co_await engine::Until([] { return Global::cut; });

    Enter(15);
    if (engine::TweenPosition* bar = DialogueBar.get()) bar->PlayReverse();
    Show(instrumentTapIcon, false, "instrumentTapIcon");
    // One past the last step, 15 + 1 = 16, is how `step()` tells a finished walkthrough from one
    // still waiting in step 15.
    step_ = kLastStep + 1;
}

}  // namespace salon
