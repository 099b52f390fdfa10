#pragma once
// A hair tool in barber mode. A touch that begins on the tool grabs it; while
// the finger is down the tool follows it over the head and hugs the working
// surface, with its cutting colliders on only while the finger moves in the
// tool's cutting direction. When the finger lifts the tool glides back to its
// rest pose. Scissors, razor and trimmer differ in their cutting direction
// and in what they show and play while cutting.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace salon {

class Instrument : public engine::Component {
public:
    bool Using = false;
    int shiftControllerIndex = 0;
    std::string InstrumentWorkingTag;
    std::vector<engine::Ref<engine::Collider>> TriggeringColliders;
    engine::Ref<engine::Transform> IKTarget;
    int HoldPoseIndex = 0;
    engine::Ref<engine::AudioSource> source;
    engine::Vec3 startPosition;
    engine::Quat startRotation;

    // Starts the drag for this touch; `mask` is the dispatcher's ray mask.
    virtual void PickedWorking(const engine::Touch& mainTouch, uint32_t mask) = 0;

    void TriggeringCollidersState(bool state);
    engine::Sequence ReachBack(float backReachTime);

    void Start() override;
    void OnDisable() override;

    // Finger speed in pixels per second; 0 for a touch with no time step.
    static float Speed(const engine::Touch& t);
    // The cutting rule of scissors and razor: down the screen, faster than
    // 110 pixels per second.
    static bool FastDownStroke(const engine::Touch& t);

protected:
    // The shape every tool's drag follows; the hooks below fill in what
    // differs.
    engine::Sequence Drag(engine::Touch touch, uint32_t mask);

    virtual bool Cutting(const engine::Touch& t) const = 0;
    virtual engine::Vec3 dragOffset() const = 0;
    virtual engine::Vec2 rayScreenOffset() const = 0;
    virtual float rayLength() const { return 50.0f; }
    virtual void OnDragBegin() {}
    virtual void OnDragMove() {}
    virtual void OnSurface(const engine::RaycastHit& /*hit*/) {}
    virtual void OnDragEnd() {}

    // Euler x and z clamped to the limits, y unchanged.
    static engine::Quat Clamp(const engine::Quat& rot, const engine::Vec3& minRotation,
                              const engine::Vec3& maxRotation);

private:
    // Where the finger is now: the touch with the recorded finger id. Null
    // when it is gone, so a lost or cancelled touch ends the drag instead of
    // leaving the tool held for good.
    static const engine::Touch* FindTouch(int fingerId);

    // Between the start of a drag and the end of the glide back to rest.
    bool atWork_ = false;
};

}  // namespace salon
