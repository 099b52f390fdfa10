#pragma once
// Triangulating polygons in the plane: closed outlines in, triangles out.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/slicer/PlanePoints.h"

namespace engine::slicer {

// Closed outlines over points in the plane, each a loop of point indices in
// order: loop l is corners[loopStart[l]] up to corners[loopStart[l + 1]]. A
// loop running counter-clockwise bounds an area; one running clockwise is a
// hole in the smallest counter-clockwise loop around it, and an island in a
// hole runs counter-clockwise again. Loops may be concave, and may string
// corners along straight runs (a cut across an earlier cut's cap).
struct Outlines {
    PlanePoints points;
    const uint32_t* corners;
    const uint32_t* loopStart;  // loopCount + 1 entries
    uint32_t loopCount;
};

struct TriangulationTolerances {
    // Loops bounding less area than this, either way round, are left out.
    double minArea;
    // A corner within this distance of the line through its neighbours is
    // flat: triangles stay at least this far from flat wherever they can.
    double flat;
    // Corners this close to the line through their neighbours are taken out
    // of straight runs while an outline is triangulated and put back into the
    // triangles after. Well inside `flat`, so that a triangle standing clear
    // of a run by that much stays clear of the corners put back on it.
    double straight;
};

struct TriangulationScratch;

class PolygonTriangulator {
public:
    PolygonTriangulator();
    ~PolygonTriangulator();
    PolygonTriangulator(const PolygonTriangulator&) = delete;
    PolygonTriangulator& operator=(const PolygonTriangulator&) = delete;

    // Appends to `triangles` triangles (three point indices each, counter-
    // clockwise) that cover what the outlines bound, holes left out, meeting
    // along the outlines' own edges. Convex outlines are zipped across and the
    // rest ear-clipped, then flipped towards Delaunay. Returns false when an
    // outline could not be triangulated in full (self-touching, or nearly
    // flat throughout): what could be is kept.
    bool Triangulate(const Outlines& outlines, const TriangulationTolerances& tolerances,
                     std::vector<uint32_t>& triangles);

private:
    std::unique_ptr<TriangulationScratch> scratch_;  // kept between calls
};

}  // namespace engine::slicer
