#pragma once
// The flat cap a cut leaves on a half where its outline closes.

#include <cstdint>
#include <vector>

#include "engine/render/slicer/PolygonTriangulator.h"
#include "engine/render/slicer/SliceBuild.h"

namespace engine::slicer {

// Scratch for building caps; kept between calls.
struct CapScratch {
    std::vector<uint32_t> local;   // extra index -> endpoint ordinal, kNone if not an endpoint
    std::vector<uint32_t> used;    // endpoint ordinal -> extra index
    std::vector<uint32_t> parent;  // union-find over endpoint ordinals
    std::vector<uint32_t> order;
    std::vector<uint32_t> weldTable;  // open addressing over endpoint ordinals by place
    std::vector<uint32_t> weldOf;     // endpoint ordinal -> weld id
    std::vector<int32_t> balance;     // endpoint ordinal -> segments leaving less arriving
    std::vector<uint32_t> root;       // endpoint ordinal -> its set's first ordinal
    std::vector<uint32_t> rep;        // weld id -> extra index of its representative
    std::vector<Segment> segs;        // in weld ids, in cap direction
    std::vector<uint32_t> next;       // weld id -> the segment leaving it, when there is one at most
    std::vector<uint32_t> outStart, outSegs, cursor;
    std::vector<uint8_t> segUsed;
    std::vector<int32_t> pathPos;
    std::vector<uint32_t> path;
    std::vector<uint32_t> loopVerts, loopStart;  // the loops, as the triangulator takes them
    std::vector<double> x, y;                    // weld id -> place in the plane's frame
    PolygonTriangulator triangulator;
    std::vector<uint32_t> capIndex;  // weld id -> cap vertex ordinal
};

// One half's cap: triangles over its own vertices, counter-clockwise in the
// plane's frame, and where each of those vertices sits on the cut surface.
struct Cap {
    std::vector<uint32_t> triangles;
    std::vector<VertexSource> vertices;
};

// Fills `cap` for half h. `lower`: the cap of the part below the plane, which
// faces along the normal. Empty where no outline closes.
void BuildCap(const HalfBuild& h, bool lower, const CapFrame& frame, CapScratch& scratch, Cap& cap);

}  // namespace engine::slicer
