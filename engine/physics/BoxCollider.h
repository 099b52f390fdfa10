#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    // Edge lengths in local space.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    ColliderShape shape() const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
