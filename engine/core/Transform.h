#pragma once
// Position, rotation and scale of a game object in its parent's space, with
// the hierarchy of children in sibling order.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return Quat::Inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return rotation() * Vec3::Scale(lossyScale(), v); }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(const Vec3& delta, bool worldSpace = false);
    // Rotates by Euler angles, in local space by default.
    void Rotate(const Vec3& eulers, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Increases whenever the world pose of this transform changes.
    uint64_t worldVersion() const {
        UpdateWorld();
        return worldVersion_;
    }

    // Change tracking for a service that mirrors transforms (physics). It
    // watches the transforms it mirrors; a transform that is posed or
    // reparented while something at or below it is watched is recorded, once,
    // in its engine's list of moved transforms until the service takes the
    // list (EngineInternal::TakeMovedTransforms). Only the transform that was set is
    // recorded, not the ones below that move with it, so a frame in which
    // nothing moved costs the service nothing and a moved head costs it one
    // entry, however many watched transforms hang below. Watches count.
    //
    // A watch may be carried: held for something that moves with a transform
    // above it (a collider in its head's group). Carried watches are recorded
    // like the others; counting below without them lets the service walking
    // down from that transform pass by everything that moved with it.
    void Watch(bool carried = false);
    void Unwatch(bool carried = false);
    int watchCount(bool withCarried = true) const {
        return static_cast<int>(withCarried ? watchCount_ : watchCount_ - carriedCount_);
    }
    // Watches on this transform and every one below it, carried ones too or not.
    uint32_t watchedBelow(bool withCarried = true) const {
        return withCarried ? watchedBelow_ : watchedBelow_ - carriedBelow_;
    }
    // Sets the world pose as the watching service itself decided it (a body
    // the physics moved): nothing is recorded for it.
    void SetPositionAndRotationUnrecorded(const Vec3& p, const Quat& r);

private:
    friend class GameObject;
    friend class Engine;
    // The world pose here and below is stale; `record` also puts this
    // transform on the moved list when something watched hangs below.
    void Changed(bool record = true);
    void InvalidateWorld();
    void Record();
    void UpdateWorld() const;
    void DetachFromParent();
    void AddWatched(int delta, int carried);

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // A dirty transform has only dirty transforms below it, so marking stops
    // at the first that already is, and goes into the children only when one
    // of them was worked out since (a head whose hair nobody read is marked
    // alone).
    mutable bool worldDirty_ = true;
    mutable bool cleanChild_ = false;
    bool recorded_ = false;    // on the engine's moved list
    bool reparented_ = false;  // since it was taken off the list
    uint32_t watchCount_ = 0;
    uint32_t carriedCount_ = 0;
    uint32_t watchedBelow_ = 0;
    uint32_t carriedBelow_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable uint64_t worldVersion_ = 0;  // bumped when the world pose is worked out anew
};

// An entry of the engine's list of moved transforms.
struct MovedTransform {
    Ref<Transform> transform;
    bool reparented = false;  // it was given a new parent (and maybe posed too)
};

}  // namespace engine
