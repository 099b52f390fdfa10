#pragma once
// Flipping the diagonals of a triangulation in the plane towards Delaunay.

#include <cstdint>
#include <vector>

#include "engine/render/slicer/PlanePoints.h"

namespace engine::slicer {

class DelaunayFlips {
public:
    // Flips diagonals among the k triangles at t (counter-clockwise, three
    // point indices each) until no triangle's circumcircle holds its
    // neighbour's far corner, within a budget of flips. Corners put back on
    // straight edges and zipped outlines otherwise leave needles that the
    // next cut through a cap would split into thinner ones still. No flip
    // makes a triangle within `flat` of flat.
    // needles: per triangle, whether it is a needle (a corner under a fifth
    // of a degree); only the edges of needles start out queued. Null: every
    // shared edge does.
    // fronts: for triangles zipped across a convex polygon, per triangle the
    // slot of its edge shared with the next one (the zip's advancing front),
    // so the neighbours need not be searched for. Needs needles.
    void Run(const PlanePoints& points, double flat, uint32_t* t, uint32_t k, const uint8_t* needles,
             const uint8_t* fronts);

private:
    void Flip(uint32_t* t, uint32_t k);
    bool ShouldFlip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;
    void Link(uint32_t x, uint32_t y);

    const PlanePoints* p_ = nullptr;
    double flat_ = 0;
    std::vector<uint32_t> bucketStart_, bucketItems_, cursor_;
    std::vector<uint32_t> twin_;  // per half-edge: the same edge in the neighbour, or none
    std::vector<uint32_t> queue_;
};

}  // namespace engine::slicer
