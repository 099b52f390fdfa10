#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere scales by the largest component of its object's lossy scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
