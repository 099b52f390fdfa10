#pragma once
// Keyframed motion of a small object tree: local position, rotation and scale
// curves on transforms named by path below the animated object, and events
// that call back into game code when playback crosses their time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

enum class WrapMode {
    Once,          // plays to the end, shows the last frame and stops
    Loop,          // starts again at the end
    ClampForever,  // holds the last frame and keeps playing
};

struct Vec3Key {
    float time = 0.0f;
    Vec3 value;
};
struct QuatKey {
    float time = 0.0f;
    Quat value;
};

// The curves of one transform. `path` is relative to the animated object
// ("" is the object itself, "Arm/Hand" a grandchild).
struct TransformCurves {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;  // for logs
    // Called with the animated object.
    std::function<void(GameObject&)> callback;
    LifeBlock* life = nullptr;  // bound target; the event is skipped once it is gone
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

class AnimationClip {
public:
    explicit AnimationClip(std::string name);
    ~AnimationClip();
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;
    static AnimationClipPtr Create(std::string name) { return std::make_shared<AnimationClip>(std::move(name)); }

    std::string name;
    // The wrap a legacy Animation gives this clip when it is added.
    WrapMode wrapMode = WrapMode::Once;

    // Seconds: the length set, or else the last key or event time.
    float length() const;
    void SetLength(float seconds);

    // Keys are sorted by time; values between keys are interpolated linearly
    // (rotations spherically) and held before the first and after the last.
    void SetPositionCurve(const std::string& path, std::vector<Vec3Key> keys);
    void SetRotationCurve(const std::string& path, std::vector<QuatKey> keys);
    // Rotation keys given as Euler angles in degrees.
    void SetEulerCurve(const std::string& path, const std::vector<Vec3Key>& keys);
    void SetScaleCurve(const std::string& path, std::vector<Vec3Key> keys);
    const std::vector<TransformCurves>& curves() const { return curves_; }

    // An event calling a plain callback.
    void AddEvent(float time, std::function<void()> callback, std::string name = "");
    // An event calling a component member (engine::bind); dropped once the component is gone.
    void AddEvent(float time, Bound<> bound, std::string name = "");
    // An event given the animated object, for clips shared by many copies:
    // the callback finds its component on the object it is handed.
    void AddObjectEvent(float time, std::function<void(GameObject&)> callback, std::string name = "");
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Poses the transforms below `root` as they are at `time`.
    void Sample(GameObject& root, float time) const;
    // Calls the events with from < time <= to (and time == from when
    // `includeFrom`), in time order, as callbacks of `player`.
    void FireEvents(GameObject& root, Component& player, float from, float to, bool includeFrom) const;

    static Vec3 Evaluate(const std::vector<Vec3Key>& keys, float time);
    static Quat Evaluate(const std::vector<QuatKey>& keys, float time);

private:
    TransformCurves& CurvesAt(const std::string& path);
    void AddSortedEvent(AnimationEvent e);

    std::vector<TransformCurves> curves_;
    std::vector<AnimationEvent> events_;
    float length_ = -1.0f;
};

// Playback of one clip: the time, and the step that samples it and fires the
// events crossed. Shared by the legacy Animation, the Animator's states and
// the cut-scene player.
struct ClipPlayback {
    AnimationClipPtr clip;
    float time = 0.0f;
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    bool playing = false;

    // Starts at `at` seconds; the events at exactly that time fire on the next step.
    void Start(float at = 0.0f);
    // Moves by dt x speed, fires what was crossed, samples onto `root`; a Once
    // clip that reached its end stops.
    void Step(GameObject& root, Component& player, float dt);

private:
    bool fresh_ = false;
};

}  // namespace engine
