#pragma once
// The clip volume of a view as six planes taken from its view-projection
// matrix (OpenGL's clip space, -w to w on every axis), with the box test a
// renderer uses to skip work that lies wholly outside the picture.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Frustum {
    // dot(n, p) + d >= 0 inside, stored as n.x, n.y, n.z, d. The planes are
    // not normalised: the tests compare signs only.
    float planes[7][4] = {};
    int count = 0;

    static Frustum FromViewProj(const Mat4& vp) {
        Frustum f;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {1.0f, -1.0f}) {
                float* p = f.planes[f.count++];
                for (int c = 0; c < 4; ++c) p[c] = vp.at(3, c) + sign * vp.at(axis, c);
            }
        return f;
    }

    // Also keeps only what is on the positive side of plane n.x + d = 0
    // (a mirror's reflection keeps the side in front of the mirror).
    void AddPlane(const float plane[4]) {
        if (count == 7) return;
        for (int c = 0; c < 4; ++c) planes[count][c] = plane[c];
        ++count;
    }

    // False only when the box is wholly outside one plane. A box with
    // coordinates that are not numbers is never culled.
    bool Intersects(const Bounds& b) const {
        for (int i = 0; i < count; ++i) {
            const float* p = planes[i];
            const float centre = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
            const float reach =
                std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
            if (centre + reach < 0) return false;
        }
        return true;
    }
};

}  // namespace engine
