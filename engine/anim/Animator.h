#pragma once
// The animator of a rig: named parameters that game code sets, a small set
// of states with transitions on those parameters (each state may play a
// clip), and inverse-kinematics goals set during the IK pass and applied to
// bound bones afterwards.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct IKGoalState {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct LookAtState {
    Vec3 position;
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr motion;  // may be empty: a state that only holds time
    float length = 1.0f;      // used when there is no motion
    bool loop = false;
    float speed = 1.0f;
};

// From `from` ("" is any state) to `to` when every condition holds and, with
// an exit time, once the state's normalized time reached it. A trigger in the
// conditions is used up when the transition is taken.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // < 0: no exit time
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // whole part counts the loops done
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator final : public Component {
public:
    // Authored settings.
    float speed = 1.0f;
    bool ikPass = true;  // whether the IK pass calls OnAnimatorIK
    int layerCount = 1;  // OnAnimatorIK runs once per layer
    bool unscaledTime = false;

    // ----- parameters
    // Adds a parameter; a second one of the same name is refused with a log line.
    bool AddParameter(const std::string& name, AnimatorControllerParameterType type, float defaultValue = 0.0f);
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    int parameterCount() const { return static_cast<int>(parameters_.size()); }
    // Unknown names and mismatched types log once and do nothing (getters give 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // ----- states
    // The first state added is the default one.
    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);
    // Jumps to a state; unknown names log once and do nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    bool HasState(std::string_view name) const;
    const std::string& currentStateName() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // ----- inverse kinematics, set inside OnAnimatorIK
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(const Vec3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    Vec3 GetIKPosition(AvatarIKGoal goal) const;
    Quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    // The goals as the last pass left them, for drawing and tests.
    const IKGoalState& ikGoal(AvatarIKGoal goal) const;
    const LookAtState& lookAt() const { return lookAt_; }

    // The bone a goal moves. `holdPose` is the animated pose the bone blends
    // away from (a transform of the rig); without one, the bone's local pose
    // at binding is used. Children of the bone travel with it.
    void BindIKBone(AvatarIKGoal goal, Transform* bone, Transform* holdPose = nullptr);
    // The bone that look-at turns (its forward axis faces the target).
    void BindLookAtBone(Transform* head, Transform* holdPose = nullptr);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Run by the animator system each frame.
    void UpdateStates(float dt);
    void RunIKPass();

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Bone {
        Ref<Transform> bone;
        Ref<Transform> hold;
        Vec3 restPosition;
        Quat restRotation;
        bool bound = false;
    };
    int Find(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    void RebindIfNeeded() const;
    void ResetIKForPass();
    void ApplyIK();
    void Enter(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool InIKPass(const char* op) const;
    static bool BindBone(Bone& b, Transform* bone, Transform* hold, const std::string& owner);
    static void HoldPose(const Bone& b, Vec3& position, Quat& rotation);
    float StateLength(int state) const;

    std::vector<AnimatorControllerParameter> parameters_;
    mutable std::vector<ParamValue> values_;
    mutable bool rebindPending_ = false;
    bool wasDisabled_ = false;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int current_ = -1;
    float stateTime_ = 0.0f;  // seconds in the current state, all loops counted
    ClipPlayback playback_;

    std::array<IKGoalState, 4> goals_{};
    std::array<Bone, 4> bones_{};
    Bone head_;
    LookAtState lookAt_;
    bool inIK_ = false;
};

}  // namespace engine
