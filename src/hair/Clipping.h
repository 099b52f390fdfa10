#pragma once
// A cut-off tip of hair. It falls as the strand it was (a body with nothing
// solid, moved by the physics world itself), past the head it grew on, and
// comes to rest on whatever lies under it when it was cut (the cape over
// the shoulders and the lap, the chair, the floor), lies down flat there
// for a few seconds, then shrinks away and is destroyed. The rest height is
// found with one downward ray when the tip starts, so a falling tip costs a
// comparison per frame. Only so many tips lie around at once: when a new
// one would pass the limit, the oldest starts to fade.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace salon {

class Clipping : public engine::Component {
public:
    // Seconds on the ground before fading, and how long the fade takes.
    float restSeconds = 3.5f;
    float fadeSeconds = 1.0f;
    // A tip that finds nothing under it (or never gets there) fades after
    // this long all the same.
    float longestFall = 4.0f;
    static constexpr std::size_t kMostAtOnce = 160;

    bool settled() const { return settled_; }
    bool fading() const { return fadeAge_ >= 0.0f; }
    static std::size_t LiveCount();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Makes a freshly cut piece a clipping: no parent, its own falling body.
    static Clipping* Release(engine::GameObject& piece);

private:
    // Whether the tip may come to rest on what the ray met.
    bool LandsOn(const engine::Collider& c) const;
    void Settle();
    void BeginFade();
    // Where the middle of the mesh is now, in the world.
    engine::Vec3 Middle() const;
    void PutMiddleAt(const engine::Vec3& p);

    float restY_ = -1e30f;
    // From the pivot down to the lowest point of the mesh, in world units.
    float lowest_ = 0.0f;
    bool settled_ = false;
    float age_ = 0.0f;
    float fadeAge_ = -1.0f;
    bool inLive_ = false;  // in the list of live tips (from Awake to OnDestroy)
    engine::Vec3 scale_{1, 1, 1};
    engine::Vec3 middle_{};    // local middle of the mesh
    engine::Vec3 restMiddle_{};
    engine::Ref<engine::Transform> grewOn_;
};

}  // namespace salon
