/*
 * Stores local poses and works out world poses on demand. A setter writes the local pose and calls
 * Changed, which marks the cached world pose stale here and below and may put this transform on
 * the engine's moved list; a getter calls UpdateWorld, which refreshes the ancestors first. World
 * setters convert through the parent's pose. Watch counts are kept along the path to the root, so
 * each transform knows how much is watched at or below it, and reparenting moves those counts.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    // An axis scaled to nothing gives 0 instead of infinity: (6, 5, 0) / (2, 0, 4) is (3, 0, 0).
    auto d = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::InvalidateWorld() {
    // Stops where the world pose is already stale: a moved head costs as much
    // as what was read below it since it last moved.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (!cleanChild_) return;
    cleanChild_ = false;
    for (Transform* c : children_) c->InvalidateWorld();
}

void Transform::Record() {
    // The count includes this transform's own watches.
    if (recorded_ || watchedBelow_ == 0) return;
    recorded_ = true;
    gameObject().engine().movedTransforms_.emplace_back(this);
}

void Transform::Changed(bool record) {
    InvalidateWorld();
    if (record) Record();
}

void Transform::Watch(bool carried) {
    ++watchCount_;
    if (carried) ++carriedCount_;
    AddWatched(1, carried ? 1 : 0);
}

void Transform::Unwatch(bool carried) {
    // An unmatched call is ignored, since the unsigned counts would wrap below zero.
    if (watchCount_ == 0 || (carried && carriedCount_ == 0)) return;
    --watchCount_;
    if (carried) --carriedCount_;
    AddWatched(-1, carried ? -1 : 0);
}

void Transform::AddWatched(int delta, int carried) {
    for (Transform* t = this; t; t = t->parent_) {
        // A delta of -1 becomes 4294967295, and unsigned addition wraps: 5 plus that is 4.
        t->watchedBelow_ += static_cast<uint32_t>(delta);
        t->carriedBelow_ += static_cast<uint32_t>(carried);
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Counts recomputations, not sets: three moves before the next read raise it by one.
    ++worldVersion_;
    if (parent_) {
        parent_->UpdateWorld();
        // Without this mark a later change of the parent would not reach this transform, and its
        // cached pose would stay in use.
        parent_->cleanChild_ = true;
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        // Scaled, rotated, then shifted: local x 3 under an unrotated parent at x 10 with scale 2
        // gives 16.
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const Quat& r) {
    localRotation_ = r.normalized();
    Changed();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        parent_->UpdateWorld();
        // Undoes the steps of UpdateWorld in reverse: world x 16 under an unrotated parent at x 10
        // with scale 2 gives (16 - 10) / 2 = 3.
        localPosition_ =
            SafeDivide(Quat::Inverse(parent_->worldRotation_) * (p - parent_->worldPosition_), parent_->worldScale_);
    } else {
        localPosition_ = p;
    }
    Changed();
}

void Transform::SetRotation(const Quat& r) {
    localRotation_ = parent_ ? (Quat::Inverse(parent_->rotation()) * r).normalized() : r.normalized();
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetRotation(r);
    SetPosition(p);
}

void Transform::SetPositionAndRotationUnrecorded(const Vec3& p, const Quat& r) {
    const bool wasRecorded = recorded_;
    recorded_ = true;  // holds Record() off
    SetRotation(r);
    SetPosition(p);
    // Put back as it was, so a transform already on the moved list still counts as recorded.
    recorded_ = wasRecorded;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, p);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    UpdateWorld();
    return SafeDivide(Quat::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Mat4::TRS(worldPosition_, worldRotation_, worldScale_);
}

void Transform::Translate(const Vec3& d, bool worldSpace) {
    // The step is turned but not scaled, so a local step of 1 covers one world unit whatever the
    // scale.
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat q = Quat::Euler(e);
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // The point is too close to give a direction, so the rotation stays.
    if (d.sqrMagnitude() < kEpsilon) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Walks one name per level: arm/hand takes the first child named arm, then hand below it, and does
// not go back to try a second arm. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// A transform counts as its own child here, which lets SetParent refuse to make it its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    Engine& e = gameObject().engine();
    auto& list = parent_ ? parent_->children_ : e.roots_;
    std::erase(list, this);
    // Must run while parent_ still leads to the old ancestors. Carried watches are also counted as
    // watched, so testing the one count covers both.
    if (parent_ && watchedBelow_)
        parent_->AddWatched(-static_cast<int>(watchedBelow_), -static_cast<int>(carriedBelow_));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before detaching, while the old parent still shapes them.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    Engine& e = gameObject().engine();
    if (parent) {
        parent->children_.push_back(this);
        if (watchedBelow_) parent->AddWatched(static_cast<int>(watchedBelow_), static_cast<int>(carriedBelow_));
    } else {
        e.roots_.push_back(this);
    }
    if (worldPositionStays) {
        if (parent) {
            localRotation_ = (Quat::Inverse(parent->rotation()) * wr).normalized();
            localScale_ = SafeDivide(ws, parent->lossyScale());
            Changed(false);
            SetPosition(wp);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    if (watchedBelow_) reparented_ = true;
    Changed();
    EngineInternal::ActiveChanged(e, gameObject());
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().engine().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject().engine().roots_;
    std::erase(list, this);
    // The index counts the list without this transform: in A, B, C, moving A to 1 gives B, A, C,
    // and 2 or more puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
