#pragma once
// Points in the plane by index, and what a triangulation asks of them.

#include <algorithm>
#include <cstdint>

namespace engine::slicer {

struct PlanePoints {
    const double* x;
    const double* y;
    uint32_t count;

    // Twice the signed area of triangle (a, b, c): positive when it turns left.
    double Orient(uint32_t a, uint32_t b, uint32_t c) const {
        return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
    }
    double Dist2(uint32_t a, uint32_t b) const {
        double dx = x[a] - x[b], dy = y[a] - y[b];
        return dx * dx + dy * dy;
    }
    // Counter-clockwise and not flat: no corner within `flat` of the line
    // through the other two (the smallest height of a triangle is twice its
    // area over its longest edge).
    bool Solid(uint32_t a, uint32_t b, uint32_t c, double flat) const {
        double o = Orient(a, b, c);
        if (!(o > 0)) return false;
        double longest = std::max({Dist2(a, b), Dist2(b, c), Dist2(c, a)});
        return o * o > flat * flat * longest;
    }
};

}  // namespace engine::slicer
