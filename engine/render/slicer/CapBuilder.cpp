#include "engine/render/slicer/CapBuilder.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "engine/core/Log.h"

namespace engine::slicer {
namespace {

// A cap: the plane boundary of a half welded and chained into loops, laid
// into the plane's frame and triangulated there; each corner the triangles
// use becomes a cap vertex.
class CapBuilder {
public:
    CapBuilder(CapScratch& c, const CapFrame& f, Cap& cap) : c_(c), f_(f), cap_(cap) {}

    // Fills the cap for one half. `lower`: the cap of the
    // part below the plane, which faces along the normal.
    void Build(const HalfBuild& h, bool lower) {
        cap_.triangles.clear();
        cap_.vertices.clear();
        if (h.segments.size() < 3) return;
        Weld(h);
        MapSegments(h, lower);
        if (c_.segs.size() < 3) return;
        ChainLoops();
        if (c_.loopStart.size() < 2) return;
        Triangulate(h);
        if (cap_.triangles.empty()) return;
        // One cap vertex per weld id the triangles use, through local
        // pointers: the ids written would otherwise make the compiler reload
        // every array each time round.
        c_.capIndex.assign(c_.rep.size(), kNone);
        cap_.vertices.reserve(c_.rep.size());
        uint32_t* capIndex = c_.capIndex.data();
        const uint32_t* rep = c_.rep.data();
        for (uint32_t& id : cap_.triangles) {
            uint32_t& index = capIndex[id];
            if (index == kNone) {
                index = static_cast<uint32_t>(cap_.vertices.size());
                cap_.vertices.push_back(h.extra[rep[id]]);
            }
            id = index;
        }
    }

private:
    // Cut vertices at the same place (a seam splits a vertex; the cut point on
    // a split edge is computed the same way from both copies) become one cap
    // corner. Where only split triangles made the outline, such copies can
    // only be loose ends (each copy ends its side's chain), so only those are
    // looked at; edges of the surface lying on the plane bring copies that
    // close loops of their own, so then every corner is. Beyond that only the
    // loose ends of open chains are welded, to the nearest loose end within
    // the tolerance: that closes a seam whose copies do not quite agree, while
    // close but distinct corners of a fine outline stay apart, as the surface
    // edges between them need.
    void Weld(const HalfBuild& h) {
        uint32_t g = h.kept;
        c_.local.assign(h.extra.size(), kNone);
        // Room for every end a corner of its own; `balance` per corner: how
        // many more segments leave it than arrive.
        c_.used.resize(2 * h.segments.size());
        c_.balance.assign(2 * h.segments.size(), 0);
        uint32_t* local = c_.local.data();
        uint32_t* used = c_.used.data();
        int32_t* balance = c_.balance.data();
        uint32_t m = 0;
        for (const Segment& s : h.segments) {
            uint32_t& a = local[s.from - g];
            if (a == kNone) used[a = m++] = s.from - g;
            ++balance[a];
            uint32_t& b = local[s.to - g];
            if (b == kNone) used[b = m++] = s.to - g;
            --balance[b];
        }
        c_.used.resize(m);
        auto P = [&](uint32_t k) -> const Vec3& { return h.extra[c_.used[k]].p; };
        c_.parent.resize(m);
        std::iota(c_.parent.begin(), c_.parent.end(), 0u);
        // Corners at the same place, found through a hash of the place: the
        // bits of x as they are, y and z compared as floats (so -0 meets 0).
        const bool all = h.planeEdges;
        size_t placed = 0;
        for (uint32_t k = 0; k < m; ++k) placed += all || balance[k] != 0;
        size_t cap = 16;
        while (cap < placed * 2) cap *= 2;
        c_.weldTable.assign(cap, kNone);
        const size_t mask = cap - 1;
        const int shift = 64 - std::countr_zero(cap);
        auto bitsOf = [](float v) { return v == 0.0f ? 0u : std::bit_cast<uint32_t>(v); };
        for (uint32_t k = 0; k < m; ++k) {
            if (!all && balance[k] == 0) continue;
            const Vec3& p = P(k);
            uint64_t key = (uint64_t{std::bit_cast<uint32_t>(p.x)} << 32 | bitsOf(p.y)) * 0x9E3779B97F4A7C15ull;
            key ^= uint64_t{bitsOf(p.z)} * 0xC2B2AE3D27D4EB4Full;
            size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
            for (;;) {
                uint32_t other = c_.weldTable[slot];
                if (other == kNone) {
                    c_.weldTable[slot] = k;
                    break;
                }
                const Vec3& q = P(other);
                if (std::bit_cast<uint32_t>(q.x) == std::bit_cast<uint32_t>(p.x) && q.y == p.y && q.z == p.z) {
                    Unite(other, k);
                    break;
                }
                slot = (slot + 1) & mask;
            }
        }

        // Loose ends: corners where as many segments do not arrive as leave.
        // A set's balance is its corners' summed (a segment within it adds
        // nothing), gathered at its root, which is its first corner: a root
        // comes before the rest of its set.
        c_.root.resize(m);
        for (uint32_t k = 0; k < m; ++k) {
            uint32_t r = c_.root[k] = Find(k);
            if (r != k) c_.balance[r] += c_.balance[k];
        }
        c_.order.clear();
        for (uint32_t k = 0; k < m; ++k) {
            if (c_.root[k] == k && c_.balance[k] != 0) c_.order.push_back(k);
        }
        if (c_.order.size() >= 2) {
            std::sort(c_.order.begin(), c_.order.end(), [&](uint32_t a, uint32_t b) { return P(a).x < P(b).x; });
            float tol = f_.weldTolerance, tol2 = tol * tol;
            for (size_t oi = 0; oi < c_.order.size(); ++oi) {
                uint32_t i = c_.order[oi];
                for (size_t oj = oi + 1; oj < c_.order.size(); ++oj) {
                    uint32_t j = c_.order[oj];
                    if (P(j).x - P(i).x > tol) break;
                    if ((P(j) - P(i)).sqrMagnitude() <= tol2) Unite(i, j);
                }
            }
        }
        // Weld ids in the order of the sets' first corners.
        const bool welded = c_.order.size() >= 2;
        c_.weldOf.resize(m);
        c_.rep.clear();
        for (uint32_t k = 0; k < m; ++k) {
            uint32_t r = welded ? Find(k) : c_.root[k];
            if (r == k) {
                c_.weldOf[k] = static_cast<uint32_t>(c_.rep.size());
                c_.rep.push_back(c_.used[k]);
            } else {
                c_.weldOf[k] = c_.weldOf[r];
            }
        }
    }
    uint32_t Find(uint32_t k) {
        while (c_.parent[k] != k) k = c_.parent[k] = c_.parent[c_.parent[k]];
        return k;
    }
    void Unite(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) c_.parent[std::max(a, b)] = std::min(a, b);
    }

    // The cap runs along the half's boundary the other way round. The lower
    // cap faces along n, so its loops run counter-clockwise in the plane frame
    // when reversed; the upper cap's loops are counter-clockwise as they come
    // and its triangles are flipped when emitted.
    void MapSegments(const HalfBuild& h, bool lower) {
        uint32_t g = h.kept;
        c_.segs.clear();
        for (const Segment& s : h.segments) {
            uint32_t a = c_.weldOf[c_.local[s.from - g]];
            uint32_t b = c_.weldOf[c_.local[s.to - g]];
            if (a == b) continue;
            c_.segs.push_back(lower ? Segment{b, a} : Segment{a, b});
        }
        if (h.planeEdges) CancelOpposites();
    }

    // An edge lying on the plane between two triangles of the same half is
    // inside that half, not on its boundary: it shows up once each way.
    void CancelOpposites() {
        auto key = [](const Segment& s) { return std::pair{std::min(s.from, s.to), std::max(s.from, s.to)}; };
        std::sort(c_.segs.begin(), c_.segs.end(), [&](const Segment& a, const Segment& b) { return key(a) < key(b); });
        size_t out = 0;
        for (size_t i = 0; i < c_.segs.size();) {
            size_t j = i;
            int forward = 0, backward = 0;
            while (j < c_.segs.size() && key(c_.segs[j]) == key(c_.segs[i])) {
                (c_.segs[j].from < c_.segs[j].to ? forward : backward)++;
                ++j;
            }
            auto [lo, hi] = key(c_.segs[i]);
            for (int k = forward; k > backward; --k) c_.segs[out++] = {lo, hi};
            for (int k = backward; k > forward; --k) c_.segs[out++] = {hi, lo};
            i = j;
        }
        c_.segs.resize(out);
    }

    // Walks the segments into closed loops. A walk that comes back to a corner
    // it already passed closes a loop there (two loops touching at a corner
    // come out separate); a walk that runs dry is an open chain and is left.
    void ChainLoops() {
        uint32_t w = static_cast<uint32_t>(c_.rep.size());
        // Usually one segment leaves each corner: then it is all there is to
        // know, else the segments are listed per corner.
        c_.next.assign(w, kNone);
        single_ = true;
        for (uint32_t k = 0; k < c_.segs.size() && single_; ++k) {
            uint32_t& out = c_.next[c_.segs[k].from];
            single_ = out == kNone;
            out = k;
        }
        if (!single_) {
            c_.outStart.assign(w + 1, 0);
            for (const Segment& s : c_.segs) ++c_.outStart[s.from + 1];
            for (uint32_t i = 0; i < w; ++i) c_.outStart[i + 1] += c_.outStart[i];
            c_.cursor.assign(c_.outStart.begin(), c_.outStart.end() - 1);
            c_.outSegs.resize(c_.segs.size());
            for (uint32_t k = 0; k < c_.segs.size(); ++k) c_.outSegs[c_.cursor[c_.segs[k].from]++] = k;
            c_.cursor.assign(c_.outStart.begin(), c_.outStart.end() - 1);
        }
        c_.segUsed.assign(c_.segs.size(), 0);
        c_.pathPos.assign(w, -1);
        c_.loopVerts.clear();
        c_.loopStart.assign(1, 0);
        // The path holds each corner once at most. Through local pointers:
        // the byte-sized flags written would otherwise make the compiler
        // reload every array each time round.
        c_.path.resize(w + 1);
        uint32_t* path = c_.path.data();
        int32_t* pathPos = c_.pathPos.data();
        uint8_t* segUsed = c_.segUsed.data();
        const Segment* segs = c_.segs.data();
        const uint32_t* next = c_.next.data();
        const uint32_t segCount = static_cast<uint32_t>(c_.segs.size());
        for (uint32_t s0 = 0; s0 < segCount; ++s0) {
            if (segUsed[s0]) continue;
            uint32_t cur = segs[s0].from;
            uint32_t length = 1;
            path[0] = cur;
            pathPos[cur] = 0;
            for (;;) {
                uint32_t s = single_ ? next[cur] : NextUnused(cur);
                if (s == kNone || segUsed[s]) break;
                segUsed[s] = 1;
                uint32_t nx = segs[s].to;
                int32_t at = pathPos[nx];
                if (at >= 0) {
                    if (length - at >= 3) {
                        c_.loopVerts.insert(c_.loopVerts.end(), path + at, path + length);
                        c_.loopStart.push_back(static_cast<uint32_t>(c_.loopVerts.size()));
                    }
                    for (uint32_t k = at + 1; k < length; ++k) pathPos[path[k]] = -1;
                    length = at + 1;
                } else {
                    pathPos[nx] = static_cast<int32_t>(length);
                    path[length++] = nx;
                }
                cur = nx;
            }
            for (uint32_t k = 0; k < length; ++k) pathPos[path[k]] = -1;
        }
    }
    // The first segment from v not walked yet, from the lists per corner.
    uint32_t NextUnused(uint32_t v) {
        for (uint32_t& k = c_.cursor[v]; k < c_.outStart[v + 1]; ++k) {
            uint32_t s = c_.outSegs[k];
            if (!c_.segUsed[s]) return s;
        }
        return kNone;
    }

    // The loops' corners in the plane's frame, in doubles: the triangulation
    // decides on the sign of small areas.
    void Triangulate(const HalfBuild& h) {
        uint32_t w = static_cast<uint32_t>(c_.rep.size());
        c_.x.resize(w);
        c_.y.resize(w);
        for (uint32_t i = 0; i < w; ++i) {
            Vec3 d = h.extra[c_.rep[i]].p - f_.origin;
            c_.x[i] = double(d.x) * f_.e1.x + double(d.y) * f_.e1.y + double(d.z) * f_.e1.z;
            c_.y[i] = double(d.x) * f_.e2.x + double(d.y) * f_.e2.y + double(d.z) * f_.e2.z;
        }
        const Outlines outlines{{c_.x.data(), c_.y.data(), w},
                                c_.loopVerts.data(),
                                c_.loopStart.data(),
                                static_cast<uint32_t>(c_.loopStart.size() - 1)};
        const TriangulationTolerances tolerances{double(f_.weldTolerance) * f_.weldTolerance, f_.flatTolerance,
                                                 f_.straightTolerance};
        if (!c_.triangulator.Triangulate(outlines, tolerances, cap_.triangles))
            Log::WarningOnce("SliceMesh: a cap outline could not be triangulated; its cap is left partial");
    }

    CapScratch& c_;
    const CapFrame& f_;
    Cap& cap_;
    bool single_ = true;  // one segment leaves each corner (ChainLoops)
};

}  // namespace

void BuildCap(const HalfBuild& h, bool lower, const CapFrame& frame, CapScratch& scratch, Cap& cap) {
    CapBuilder(scratch, frame, cap).Build(h, lower);
}

}  // namespace engine::slicer
