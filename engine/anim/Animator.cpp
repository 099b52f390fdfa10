/*
 * Runs a state machine driven by named parameters, then bends bound bones toward goals.
 * UpdateStates takes at most one transition, advances the state's clock and steps its clip through
 * a ClipPlayback, whose events may call Play. RunIKPass resets the goals to the held pose, lets
 * components set goals and weights in OnAnimatorIK, then blends the bones in ApplyIK. Parameters
 * live in two parallel lists, parameters_ for definitions and values_ for current values. States
 * and parameters must be added before the transitions that name them. After a disable, the state
 * restarts on enable, while the parameter reset waits for the first use.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// A goal outside the four falls back to slot 3, so the result can index goals_ and bones_
// directly.
int GoalIndex(AvatarIKGoal g) {
    int i = static_cast<int>(g);
    return i >= 0 && i < 4 ? i : 3;
}

bool UsableWeight(float w) { return std::isfinite(w); }

}  // namespace

// ---------------------------------------------------------------- parameters

bool Animator::AddParameter(const std::string& pname, AnimatorControllerParameterType type, float defaultValue) {
    if (pname.empty() || HasParameter(pname)) {
        Log::Error("Animator on '" + name() + "': parameter '" + pname + "' " +
                   (pname.empty() ? "has no name" : "already exists") + "; not added");
        return false;
    }
    if (!std::isfinite(defaultValue)) defaultValue = 0.0f;
    AnimatorControllerParameter p;
    p.name = pname;
    p.type = type;
    // One number fills all three defaults, and the type decides which is used: 2.7 gives float
    // 2.7, int 2 and bool true. A trigger starts unset whatever the number.
    p.defaultFloat = defaultValue;
    p.defaultInt = static_cast<int>(defaultValue);
    p.defaultBool = type != AnimatorControllerParameterType::Trigger && defaultValue != 0.0f;
    parameters_.push_back(p);
    // Must stay in step with parameters_: the same index is used for both lists.
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    return true;
}

bool Animator::HasParameter(std::string_view pname) const {
    for (const auto& p : parameters_)
        if (p.name == pname) return true;
    return false;
}

// Index of a parameter of that type, or -1 after one log line per name.
int Animator::Find(std::string_view pname, AnimatorControllerParameterType type, const char* op) const {
    // A pending reset has to run before the lookup, or it would later wipe the value the caller is
    // about to set.
    RebindIfNeeded();
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name != pname) continue;
        const auto have = parameters_[i].type;
        // The first letter of op tells reads from writes: GetBool may read a trigger, but SetBool
        // on one is refused. A new caller must pass a name that starts with G only if it reads.
        bool ok = have == type || (type == AnimatorControllerParameterType::Bool &&
                                   have == AnimatorControllerParameterType::Trigger && op[0] == 'G');
        if (ok) return static_cast<int>(i);
        Log::WarningOnce("Animator on '" + name() + "': " + op + " on '" + std::string(pname) + "', which is a " +
                         TypeName(have) + " parameter; ignored");
        return -1;
    }
    Log::WarningOnce("Animator on '" + name() + "': " + op + " on unknown parameter '" + std::string(pname) +
                     "'; ignored");
    return -1;
}

void Animator::SetBool(std::string_view n, bool v) {
    if (int i = Find(n, AnimatorControllerParameterType::Bool, "SetBool"); i >= 0) values_[i].b = v;
}
bool Animator::GetBool(std::string_view n) const {
    int i = Find(n, AnimatorControllerParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].b;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Find(n, AnimatorControllerParameterType::Int, "SetInteger"); i >= 0) values_[i].i = v;
}
int Animator::GetInteger(std::string_view n) const {
    int i = Find(n, AnimatorControllerParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (!std::isfinite(v)) {
        Log::WarningOnce("Animator on '" + name() + "': SetFloat on '" + std::string(n) + "' with " +
                         std::to_string(v) + "; ignored");
        return;
    }
    if (int i = Find(n, AnimatorControllerParameterType::Float, "SetFloat"); i >= 0) values_[i].f = v;
}
float Animator::GetFloat(std::string_view n) const {
    int i = Find(n, AnimatorControllerParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0.0f;
}
// The trigger stays set until a transition that tests it is taken, ResetTrigger is called or the
// animator rebinds.
void Animator::SetTrigger(std::string_view n) {
    if (int i = Find(n, AnimatorControllerParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Find(n, AnimatorControllerParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].b = false;
}

// An animator that was switched off starts over from its defaults when it is
// back on, as a rig does when it is rebuilt. The reset waits for the first
// use after re-enabling, so a component that saves the values while going
// inactive and writes them back while coming active keeps them, whatever
// order the components run in. Triggers are not written back, so they are lost.
void Animator::RebindIfNeeded() const {
    // While the animator is inactive the old values stay readable, which is what lets another
    // component save them. A value written in that time is lost to the reset once it is active
    // again.
    if (!rebindPending_ || !isActiveAndEnabled()) return;
    rebindPending_ = false;
    for (size_t i = 0; i < parameters_.size(); ++i)
        values_[i] = {parameters_[i].defaultFloat, parameters_[i].defaultInt, parameters_[i].defaultBool};
}

// ---------------------------------------------------------------- states

void Animator::AddState(AnimatorState state) {
    if (state.name.empty() || HasState(state.name)) {
        Log::Error("Animator on '" + name() + "': state '" + state.name + "' " +
                   (state.name.empty() ? "has no name" : "already exists") + "; not added");
        return;
    }
    // Used when the state has no motion; with one, StateLength takes the clip's length instead.
    if (!std::isfinite(state.length) || state.length < 0.0f) state.length = 1.0f;
    states_.push_back(std::move(state));
    // The first state added becomes the current one at once, and it is also the state that
    // OnEnable returns to.
    if (current_ < 0) Enter(0, 0.0f);
}

// Transitions are tried in the order they are added, so the earlier one wins when several could
// fire. An empty `from` means any state, and a negative exitTime means no exit time.
void Animator::AddTransition(AnimatorTransition t) {
    if (!HasState(t.to) || (!t.from.empty() && !HasState(t.from))) {
        Log::Error("Animator on '" + name() + "': transition '" + t.from + "' -> '" + t.to +
                   "' names an unknown state; not added");
        return;
    }
    for (const AnimatorCondition& c : t.conditions)
        if (!HasParameter(c.parameter)) {
            Log::Error("Animator on '" + name() + "': transition '" + t.from + "' -> '" + t.to +
                       "' tests unknown parameter '" + c.parameter + "'; not added");
            return;
        }
    if (t.conditions.empty() && t.exitTime < 0.0f) t.exitTime = 1.0f;  // would fire every frame otherwise
    transitions_.push_back(std::move(t));
}

bool Animator::HasState(std::string_view n) const {
    for (const auto& s : states_)
        if (s.name == n) return true;
    return false;
}

float Animator::StateLength(int s) const {
    const AnimatorState& st = states_[static_cast<size_t>(s)];
    return st.motion ? st.motion->length() : st.length;
}

// Sets both clocks: stateTime_, which exit times are measured by, and the playback that poses the
// object. A looping state of length 2 entered at 2.25 gets stateTime_ 4.5, while its clip starts
// at 0.5.
void Animator::Enter(int s, float normalizedTime) {
    current_ = s;
    const AnimatorState& st = states_[static_cast<size_t>(s)];
    const float len = StateLength(s);
    stateTime_ = (std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f) * len;
    // Cleared first so that a state without a motion does not go on playing the previous state's
    // clip.
    playback_ = {};
    if (st.motion) {
        playback_.clip = st.motion;
        // ClampForever rather than Once, so a finished state keeps posing its last frame until a
        // transition leaves it.
        playback_.wrapMode = st.loop ? WrapMode::Loop : WrapMode::ClampForever;
        playback_.Start(st.loop && len > 0.0f ? std::fmod(stateTime_, len) : std::min(stateTime_, len));
    }
}

// Playing the current state restarts it; an unknown name leaves the current state running.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) {
            Enter(static_cast<int>(i), normalizedTime);
            return;
        }
    Log::WarningOnce("Animator on '" + name() + "': Play on unknown state '" + std::string(stateName) + "'");
}

// The reference may point into states_, so it should not be kept across AddState.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (current_ < 0) return info;
    const AnimatorState& st = states_[static_cast<size_t>(current_)];
    info.name = st.name;
    info.length = StateLength(current_);
    info.loop = st.loop;
    // Not wrapped for loops: a looping state of length 2 after 5 seconds reports 2.5. A state of
    // length 0 reports 1, so an exit time of 1 is met at once.
    info.normalizedTime = info.length > 0.0f ? stateTime_ / info.length : 1.0f;
    return info;
}

// True when every condition holds, and so for an empty list too. Values are compared as floats,
// with bools and triggers as 1 or 0. It reads values_ without going through Find, so the caller
// must have run RebindIfNeeded.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        int i = -1;
        for (size_t k = 0; k < parameters_.size(); ++k)
            if (parameters_[k].name == c.parameter) i = static_cast<int>(k);
        if (i < 0) return false;
        const ParamValue& v = values_[static_cast<size_t>(i)];
        float x = 0.0f;
        switch (parameters_[static_cast<size_t>(i)].type) {
            case AnimatorControllerParameterType::Float:
                x = v.f;
                break;
            case AnimatorControllerParameterType::Int:
                x = static_cast<float>(v.i);
                break;
            default:
                x = v.b ? 1.0f : 0.0f;
                break;
        }
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = x != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = x == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = x == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::UpdateStates(float dt) {
    RebindIfNeeded();
    if (current_ < 0) return;
    // One transition per frame at most, taken before time moves on.
    const std::string& cur = states_[static_cast<size_t>(current_)].name;
    const float norm = GetCurrentAnimatorStateInfo().normalizedTime;
    for (const AnimatorTransition& t : transitions_) {
        // An any-state transition is skipped while its target is current, or it would restart that
        // state for as long as its conditions held. A transition that names its `from` may lead
        // back to the same state.
        if (!t.from.empty() ? t.from != cur : t.to == cur) continue;
        // Since a loop's normalized time keeps growing, an exit time of 0.75 stays met in later
        // passes too, not just near 0.75 of each one.
        if (t.exitTime >= 0.0f && norm < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Only the triggers tested by the transition taken are used up; others stay set for a
        // later frame.
        for (const AnimatorCondition& c : t.conditions)
            for (size_t k = 0; k < parameters_.size(); ++k)
                if (parameters_[k].name == c.parameter &&
                    parameters_[k].type == AnimatorControllerParameterType::Trigger)
                    values_[k].b = false;
        Play(t.to);
        break;
    }
    const AnimatorState& st = states_[static_cast<size_t>(current_)];
    float rate = (std::isfinite(speed) ? speed : 0.0f) * (std::isfinite(st.speed) ? st.speed : 0.0f);
    // A negative product of the two speeds holds the state still instead of playing it backwards.
    if (rate < 0.0f) rate = 0.0f;
    const float step = dt * rate;
    stateTime_ += step;
    const float len = StateLength(current_);
    // Stopping exactly at len makes the normalized time exactly 1, which is what a transition with
    // exitTime 1 waits for.
    if (!st.loop && stateTime_ > len) stateTime_ = len;
    if (playback_.clip) {
        // Copy: an event may Play another state, which replaces the playback.
        int entered = current_;
        ClipPlayback pb = playback_;
        pb.Step(gameObject(), *this, step);
        // Written back only while the same state and clip are current, so a different state
        // entered by an event keeps its own start.
        if (current_ == entered && playback_.clip == pb.clip) playback_ = pb;
    }
}

// ---------------------------------------------------------------- IK

bool Animator::InIKPass(const char* op) const {
    if (inIK_) return true;
    Log::WarningOnce(std::string("Animator on '") + name() + "': " + op +
                     " outside the IK pass is ignored; set goals in OnAnimatorIK");
    return false;
}

// An unusable position is dropped, which leaves the goal where it was, at the held pose if nothing
// else has set it in this pass.
void Animator::SetIKPosition(AvatarIKGoal g, const Vec3& p) {
    if (!InIKPass("SetIKPosition")) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    goals_[GoalIndex(g)].position = p;
}
void Animator::SetIKRotation(AvatarIKGoal g, const Quat& r) {
    if (!InIKPass("SetIKRotation")) return;
    goals_[GoalIndex(g)].rotation = r.normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) {
    if (!InIKPass("SetIKPositionWeight") || !UsableWeight(w)) return;
    goals_[GoalIndex(g)].positionWeight = Clamp01(w);
}
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) {
    if (!InIKPass("SetIKRotationWeight") || !UsableWeight(w)) return;
    goals_[GoalIndex(g)].rotationWeight = Clamp01(w);
}
void Animator::SetLookAtPosition(const Vec3& p) {
    if (!InIKPass("SetLookAtPosition")) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    lookAt_.position = p;
}
void Animator::SetLookAtWeight(float w, float body, float headW, float eyes, float clampW) {
    if (!InIKPass("SetLookAtWeight")) return;
    // All five are checked before one is stored, so a bad value cannot leave the weights half
    // changed.
    for (float x : {w, body, headW, eyes, clampW})
        if (!UsableWeight(x)) return;
    lookAt_.weight = Clamp01(w);
    lookAt_.bodyWeight = Clamp01(body);
    lookAt_.headWeight = Clamp01(headW);
    lookAt_.eyesWeight = Clamp01(eyes);
    lookAt_.clampWeight = Clamp01(clampW);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal g) const { return goals_[GoalIndex(g)].position; }
Quat Animator::GetIKRotation(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotationWeight; }
const IKGoalState& Animator::ikGoal(AvatarIKGoal g) const { return goals_[GoalIndex(g)]; }

// Binding a null bone unbinds the slot, and a refused hold pose leaves the earlier binding as it
// was. The rest pose is read here, so bind while the bone stands in the pose it should return to.
bool Animator::BindBone(Bone& b, Transform* bone, Transform* hold, const std::string& owner) {
    if (bone && hold && (hold == bone || hold->IsChildOf(*bone))) {
        Log::Error("Animator on '" + owner + "': the hold pose of bone '" + bone->name() +
                   "' lies below the bone itself, so it would chase itself; not bound");
        return false;
    }
    b.bone = bone;
    b.hold = hold;
    b.bound = bone != nullptr;
    if (bone) {
        b.restPosition = bone->localPosition();
        b.restRotation = bone->localRotation();
    }
    return true;
}

void Animator::BindIKBone(AvatarIKGoal g, Transform* bone, Transform* holdPose) {
    BindBone(bones_[GoalIndex(g)], bone, holdPose, name());
}

void Animator::BindLookAtBone(Transform* head, Transform* holdPose) { BindBone(head_, head, holdPose, name()); }

// The animated pose of a bound bone, in world space. A bone without a hold
// transform goes back to its bind-time local pose first, so blends do not
// build on last frame's result.
void Animator::HoldPose(const Bone& b, Vec3& position, Quat& rotation) {
    Transform* bone = b.bone.get();
    if (Transform* hold = b.hold.get()) {
        position = hold->position();
        rotation = hold->rotation();
        return;
    }
    bone->SetLocalPosition(b.restPosition);
    bone->SetLocalRotation(b.restRotation);
    position = bone->position();
    rotation = bone->rotation();
}

// Each pass starts with the weights at 0 and the goals at the animated pose,
// so a hand that nobody drives this frame goes back to its hold pose.
void Animator::ResetIKForPass() {
    for (int i = 0; i < 4; ++i) {
        IKGoalState& g = goals_[static_cast<size_t>(i)];
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
        const Bone& b = bones_[static_cast<size_t>(i)];
        if (b.bound && b.bone) HoldPose(b, g.position, g.rotation);
    }
    // The look-at position is kept from the last pass; with the weight at 0 it has no effect until
    // a callback sets the weight again.
    lookAt_.weight = 0.0f;
}

// Bones are written even at weight 0, so a bone bound without a hold transform shows its rest pose
// whatever had moved it before.
void Animator::ApplyIK() {
    for (int i = 0; i < 4; ++i) {
        const Bone& b = bones_[static_cast<size_t>(i)];
        Transform* bone = b.bone.get();
        if (!b.bound || !bone) continue;
        const IKGoalState& g = goals_[static_cast<size_t>(i)];
        Vec3 hp;
        Quat hr;
        // Read again because the callbacks may have moved the hold transforms since the reset.
        HoldPose(b, hp, hr);
        // With the hold at x = 0, the goal at x = 2 and a weight of 0.25, the bone lands at x =
        // 0.5.
        bone->SetPositionAndRotation(Vec3::Lerp(hp, g.position, g.positionWeight),
                                     Quat::Slerp(hr, g.rotation, g.rotationWeight));
    }
    if (Transform* head = head_.bound ? head_.bone.get() : nullptr) {
        Vec3 hp;
        Quat hr;
        HoldPose(head_, hp, hr);
        Quat turned = hr;
        Vec3 to = lookAt_.position - hp;
        // The turn takes the head's held forward onto the direction of the target in world space,
        // so it goes in front of hr. A target practically at the head gives no direction, and the
        // head keeps its held rotation.
        if (to.sqrMagnitude() > kEpsilon) turned = Quat::FromToRotation(hr * Vec3::forward(), to) * hr;
        // Both weights scale the turn: 0.5 and 0.8 give 0.4 of the way. The position stays the
        // held one.
        head->SetPositionAndRotation(hp, Quat::Slerp(hr, turned, lookAt_.weight * lookAt_.headWeight));
    }
}

// The order matters: resetting after the callbacks would erase their goals, and applying before
// them would use empty weights. With ikPass off, the bones simply take their held poses.
void Animator::RunIKPass() {
    ResetIKForPass();
    if (ikPass) {
        GameObject& obj = gameObject();
        Engine& engine = obj.engine();
        inIK_ = true;
        const int layers = std::max(layerCount, 0);
        for (int layer = 0; layer < layers; ++layer) {
            // Handles, not pointers: a callback may add or destroy components.
            std::vector<Ref<Component>> targets;
            for (const auto& c : obj.components())
                if (c->engineState().callbacks & kCbAnimatorIK) targets.emplace_back(c.get());
            for (const Ref<Component>& r : targets) {
                Component* c = r.get();
                // A component added this frame has its Start still to come;
                // like its updates, its IK waits for it.
                if (!c || !c->isActiveAndEnabled() || !c->engineState().started || c->engineState().destroyPending)
                    continue;
                EngineInternal::Guard(engine, c, "OnAnimatorIK", [c, layer] { c->OnAnimatorIK(layer); });
            }
            // A callback may have switched the animator off, in which case the remaining layers
            // are skipped.
            if (!isActiveAndEnabled()) break;
        }
        inIK_ = false;
    }
    ApplyIK();
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    if (auto* s = AnimatorSystem::Of(gameObject().engine())) s->Register(*this);
}

void Animator::OnEnable() {
    // On the first enable the state is left alone, so a Play made before it keeps its effect.
    // Later enables go back to the first state, not the one that was current.
    if (wasDisabled_ && !states_.empty()) Enter(0, 0.0f);
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    // Separate from wasDisabled_, which OnEnable clears at once; this flag lasts until
    // RebindIfNeeded finds the animator active.
    rebindPending_ = true;
}

}  // namespace engine
