#include "engine/render/slicer/CapBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"

namespace engine::slicer {
namespace {

// // Caps: chain the plane boundary of a half into loops, nest holes into the
// loops around them, triangulate each polygon in the plane (zipped when
// convex, ear-clipped otherwise) and flip it towards Delaunay.

double Orient(const Node& a, const Node& b, const Node& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
bool SamePoint(const Node& a, const Node& b) { return a.x == b.x && a.y == b.y; }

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

    void Triangulate(const HalfBuild& h) {
        uint32_t w = static_cast<uint32_t>(c_.rep.size());
        c_.x.resize(w);
        c_.y.resize(w);
        for (uint32_t i = 0; i < w; ++i) {
            Vec3 d = h.extra[c_.rep[i]].p - f_.origin;
            c_.x[i] = double(d.x) * f_.e1.x + double(d.y) * f_.e1.y + double(d.z) * f_.e1.z;
            c_.y[i] = double(d.x) * f_.e2.x + double(d.y) * f_.e2.y + double(d.z) * f_.e2.z;
        }
        size_t loops = c_.loopStart.size() - 1;
        c_.loopArea.resize(loops);
        c_.outers.clear();
        c_.holes.clear();
        double minArea = double(f_.weldTolerance) * f_.weldTolerance;
        for (size_t l = 0; l < loops; ++l) {
            double a = 0;
            uint32_t b = c_.loopStart[l], e = c_.loopStart[l + 1];
            for (uint32_t i = b, j = e - 1; i < e; j = i++) {
                uint32_t p = c_.loopVerts[j], q = c_.loopVerts[i];
                a += c_.x[p] * c_.y[q] - c_.x[q] * c_.y[p];
            }
            a *= 0.5;
            c_.loopArea[l] = a;
            if (a > minArea) c_.outers.push_back(static_cast<uint32_t>(l));
            else if (a < -minArea) c_.holes.push_back(static_cast<uint32_t>(l));
        }
        // Each hole belongs to the smallest loop around it.
        c_.holeOwner.assign(c_.holes.size(), kNone);
        for (size_t k = 0; k < c_.holes.size(); ++k) {
            uint32_t probe = c_.loopVerts[c_.loopStart[c_.holes[k]]];
            double best = 0;
            for (uint32_t o : c_.outers) {
                if (c_.loopArea[o] <= -c_.loopArea[c_.holes[k]]) continue;
                if (!InsideLoop(o, c_.x[probe], c_.y[probe])) continue;
                if (c_.holeOwner[k] == kNone || c_.loopArea[o] < best) {
                    c_.holeOwner[k] = o;
                    best = c_.loopArea[o];
                }
            }
        }
        for (uint32_t o : c_.outers) {
            const uint32_t* loop = c_.loopVerts.data() + c_.loopStart[o];
            const uint32_t n = c_.loopStart[o + 1] - c_.loopStart[o];
            bool holes = std::find(c_.holeOwner.begin(), c_.holeOwner.end(), o) != c_.holeOwner.end();
            // The usual cross-section is convex once straightened: zipped
            // from the loop as it comes, straight runs included.
            if (!holes && StraightenedConvex(loop, n)) continue;
            c_.nodes.clear();
            c_.hiddenId.clear();
            c_.hiddenNext.clear();
            uint32_t count = n;
            uint32_t start = Straighten(MakeRing(o), count);
            c_.ownHoles.clear();
            for (size_t k = 0; k < c_.holes.size(); ++k) {
                if (c_.holeOwner[k] != o) continue;
                uint32_t holeCount = c_.loopStart[c_.holes[k] + 1] - c_.loopStart[c_.holes[k]];
                uint32_t ring = Straighten(MakeRing(c_.holes[k]), holeCount);
                uint32_t right = ring;
                for (uint32_t i = c_.nodes[ring].next; i != ring; i = c_.nodes[i].next) {
                    if (c_.nodes[i].x > c_.nodes[right].x) right = i;
                }
                c_.ownHoles.push_back({c_.nodes[right].x, right});
                count += holeCount + 2;
            }
            if (!c_.ownHoles.empty()) BridgeHoles(start);
            c_.rawTris.clear();
            CollectInserts(start);
            EarClip(start, count);
            size_t first = cap_.triangles.size();
            PutBackHidden();
            MakeDelaunay(first);
        }
    }

    // Straightens the loop as Straighten does, in one pass over a copy of its
    // corners' places, and if every corner left turns left (the outline is convex: a real right turn, as
    // the corners within the straight tolerance are out) zips it from one end
    // of its longest extent to the other, joining corners across the outline,
    // straight runs included, and returns true. Clipping ears off a dense
    // curve would give a fan or a fringe of triangles as thin as the curve's
    // sag between neighbours. The two ends are corners left by straightening,
    // which keeps the first and last triangles, the only ones made of three
    // neighbouring corners, from lying along a straight run.
    bool StraightenedConvex(const uint32_t* loop, uint32_t n) {
        const double* x = c_.x.data();
        const double* y = c_.y.data();
        // The loop's corners' places in its own order, taken once.
        c_.ringX.resize(n);
        c_.ringY.resize(n);
        double* rx = c_.ringX.data();
        double* ry = c_.ringY.data();
        for (uint32_t i = 0; i < n; ++i) {
            rx[i] = x[loop[i]];
            ry[i] = y[loop[i]];
        }
        auto orient = [&](uint32_t a, uint32_t b, uint32_t c) {
            return (rx[b] - rx[a]) * (ry[c] - ry[a]) - (ry[b] - ry[a]) * (rx[c] - rx[a]);
        };
        // Corner v lies on the straight run from p to q: within the tolerance
        // of their line, and between them (a spike doubling back is no run).
        const double tol2 = f_.straightTolerance * f_.straightTolerance;
        auto onRun = [&](uint32_t p, uint32_t v, uint32_t q) {
            double o = orient(p, v, q);
            double dx = rx[q] - rx[p], dy = ry[q] - ry[p];
            return o * o <= tol2 * (dx * dx + dy * dy) && (rx[v] - rx[p]) * dx + (ry[v] - ry[p]) * dy > 0 &&
                   (rx[v] - rx[q]) * (rx[p] - rx[q]) + (ry[v] - ry[q]) * (ry[p] - ry[q]) > 0;
        };
        // One pass round the loop, each corner taken out as soon as the next
        // one kept shows it lies on a run, then the same across the seam
        // where the pass began and ended.
        c_.stack.resize(n);
        uint32_t* kept = c_.stack.data();
        uint32_t head = 0, tail = 0;  // the corners kept are kept[head, tail)
        for (uint32_t i = 0; i < n; ++i) {
            while (tail >= 2 && onRun(kept[tail - 2], kept[tail - 1], i)) --tail;
            kept[tail++] = i;
        }
        for (bool changed = true; changed && tail - head > 3;) {
            changed = false;
            if (onRun(kept[tail - 2], kept[tail - 1], kept[head])) {
                --tail;
                changed = true;
            } else if (onRun(kept[tail - 1], kept[head], kept[head + 1])) {
                ++head;
                changed = true;
            }
        }
        const uint32_t count = tail - head;
        if (count < 3) return false;
        const uint32_t* ring = kept + head;
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t p = ring[k == 0 ? count - 1 : k - 1], q = ring[k + 1 == count ? 0 : k + 1];
            if (!(orient(p, ring[k], q) > 0)) return false;
        }
        // The corner kept farthest from the one at `from`, the first found
        // going round; as a place in ring[0, count).
        auto farthest = [&](uint32_t from) {
            uint32_t best = from;
            double bestD = -1;
            const uint32_t f = ring[from];
            for (uint32_t k = from, j = 0; j < count; ++j, k = k + 1 == count ? 0 : k + 1) {
                const uint32_t c = ring[k];
                double d = (rx[c] - rx[f]) * (rx[c] - rx[f]) + (ry[c] - ry[f]) * (ry[c] - ry[f]);
                if (d > bestD) {
                    bestD = d;
                    best = k;
                }
            }
            return best;
        };
        uint32_t end = farthest(0);
        uint32_t begin = farthest(end);
        const uint32_t zipBegin = ring[begin], zipEnd = ring[end];
        c_.ring.assign(loop, loop + n);
        ZipConvex(zipBegin, zipEnd);
        return true;
    }

    // Zips the convex polygon c_.ring from position `begin` to `end` into
    // cap_.triangles, dropping triangles with no area, and flips what needs it.
    void ZipConvex(uint32_t begin, uint32_t end) {
        c_.rawTris.clear();
        Zip(begin, end, c_.rawTris, &c_.fronts);
        const uint32_t raw = static_cast<uint32_t>(c_.rawTris.size() / 3);
        const size_t first = cap_.triangles.size();
        cap_.triangles.resize(first + 3 * size_t(raw));
        c_.needle.resize(raw);
        // Zipped across, most triangles are sound; where the outline is dense
        // and near straight (the two ends, a run across an earlier cap facing
        // sparse corners) some are needles. Flips start from those and spread
        // as far as they are needed. The needles are marked in the same pass
        // that drops the triangles with no area; through local pointers, as
        // the byte-sized flags written would otherwise make the compiler
        // reload every array each time round.
        const uint32_t* in = c_.rawTris.data();
        uint32_t* out = cap_.triangles.data() + first;
        uint8_t* needle = c_.needle.data();
        const double* x = c_.x.data();
        const double* y = c_.y.data();
        uint32_t kept = 0;
        bool any = false;
        for (uint32_t i = 0; i < raw; ++i) {
            uint32_t a = in[3 * i], b = in[3 * i + 1], c = in[3 * i + 2];
            double abx = x[b] - x[a], aby = y[b] - y[a];
            double acx = x[c] - x[a], acy = y[c] - y[a];
            double o = abx * acy - aby * acx;
            if (o == 0) continue;
            double bcx = x[c] - x[b], bcy = y[c] - y[b];
            double longest = std::max({abx * abx + aby * aby, bcx * bcx + bcy * bcy, acx * acx + acy * acy});
            // Smallest height over longest edge, about the smallest angle.
            bool thin = o * o < 3.5e-3 * 3.5e-3 * longest * longest;
            out[3 * kept] = a;
            out[3 * kept + 1] = b;
            out[3 * kept + 2] = c;
            needle[kept++] = thin;
            any |= thin;
        }
        cap_.triangles.resize(first + 3 * size_t(kept));
        if (any) MakeDelaunay(first, true, kept == raw ? &c_.fronts : nullptr);
    }

    bool InsideLoop(uint32_t l, double px, double py) const {
        bool in = false;
        uint32_t b = c_.loopStart[l], e = c_.loopStart[l + 1];
        for (uint32_t i = b, j = e - 1; i < e; j = i++) {
            double xi = c_.x[c_.loopVerts[i]], yi = c_.y[c_.loopVerts[i]];
            double xj = c_.x[c_.loopVerts[j]], yj = c_.y[c_.loopVerts[j]];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }

    // Takes out corners lying on a straight run between their neighbours (a
    // cut across an earlier flat cap gives dozens in a row). Ear clipping
    // cannot use them without making zero-area triangles or mistaking
    // rounding for space; PutBackHidden puts them back into the triangles
    // standing on the straightened edges.
    uint32_t Straighten(uint32_t start, uint32_t& count) {
        c_.stack.clear();
        uint32_t i = start;
        do {
            c_.stack.push_back(i);
            i = c_.nodes[i].next;
        } while (i != start);
        while (!c_.stack.empty() && count > 3) {
            uint32_t v = c_.stack.back();
            c_.stack.pop_back();
            Node& n = c_.nodes[v];
            if (!n.alive) continue;
            Node& p = c_.nodes[n.prev];
            Node& q = c_.nodes[n.next];
            if (!Flat(p, n, q, f_.straightTolerance)) continue;
            // Only a corner between its neighbours; a spike doubling back is no
            // straight run.
            if ((n.x - p.x) * (q.x - p.x) + (n.y - p.y) * (q.y - p.y) <= 0) continue;
            if ((n.x - q.x) * (p.x - q.x) + (n.y - q.y) * (p.y - q.y) <= 0) continue;
            Unlink(p, n, q);
            --count;
            if (start == v) start = n.next;
            c_.stack.push_back(n.prev);
            c_.stack.push_back(n.next);
        }
        return start;
    }

    // Zips the convex polygon c_.ring (weld ids, counter-clockwise) from
    // position `begin` to position `end`, advancing along whichever side has
    // the nearer next corner in that direction.
    // fronts, if given, gets for each triangle the slot of its edge shared
    // with the next one (the zip's advancing front); its slot 2 is the edge
    // shared with the one before.
    void Zip(uint32_t begin, uint32_t end, std::vector<uint32_t>& out, std::vector<uint8_t>* fronts = nullptr) {
        const uint32_t* ring = c_.ring.data();
        const double* x = c_.x.data();
        const double* y = c_.y.data();
        uint32_t n = static_cast<uint32_t>(c_.ring.size());
        double bx = x[ring[begin]], by = y[ring[begin]];
        double ax = x[ring[end]] - bx, ay = y[ring[end]] - by;
        // Each corner's place along the zip, taken once.
        c_.along.resize(n);
        double* along = c_.along.data();
        for (uint32_t k = 0; k < n; ++k) along[k] = (x[ring[k]] - bx) * ax + (y[ring[k]] - by) * ay;
        size_t at = out.size();
        out.resize(at + 3 * size_t(n - 2));
        uint32_t* o = out.data() + at;
        uint8_t* f = nullptr;
        if (fronts) {
            fronts->resize(n - 2);
            f = fronts->data();
        }
        auto emit = [&](uint32_t a, uint32_t b, uint32_t c, uint8_t front) {
            o[0] = ring[a];
            o[1] = ring[b];
            o[2] = ring[c];
            o += 3;
            if (f) *f++ = front;
        };
        auto next = [&](uint32_t k) { return k + 1 == n ? 0 : k + 1; };
        auto prev = [&](uint32_t k) { return k == 0 ? n - 1 : k - 1; };
        // Corners in cyclic order always make a counter-clockwise triangle.
        uint32_t a = next(begin), b = prev(begin);
        emit(b, begin, a, 2);
        while (next(a) != b) {
            uint32_t na = next(a), pb = prev(b);
            if (along[na] <= along[pb]) {
                emit(a, na, b, 1);
                a = na;
            } else {
                emit(a, pb, b, 0);
                b = pb;
            }
        }
    }

    void CollectInserts(uint32_t start) {
        c_.inserts.clear();
        uint32_t i = start;
        do {
            const Node& n = c_.nodes[i];
            if (n.hiddenHead != kNone) c_.inserts.push_back({EdgeKey(n.id, c_.nodes[n.next].id), i});
            i = n.next;
        } while (i != start);
        std::sort(c_.inserts.begin(), c_.inserts.end());
    }
    static uint64_t EdgeKey(uint32_t from, uint32_t to) { return uint64_t{from} << 32 | to; }

    double OrientIds(uint32_t a, uint32_t b, uint32_t c) const {
        return (c_.x[b] - c_.x[a]) * (c_.y[c] - c_.y[a]) - (c_.y[b] - c_.y[a]) * (c_.x[c] - c_.x[a]);
    }

    // Puts the corners hidden on straightened edges back. With corners on one
    // edge only, the triangle becomes a fan from the corner opposite; with
    // corners on two or three edges it is a convex polygon, zipped from the
    // corner between two such edges, so that no triangle takes two corners
    // from one edge and a third from its own line.
    void PutBackHidden() {
        for (size_t t = 0; t + 2 < c_.rawTris.size(); t += 3) {
            const uint32_t corner[3] = {c_.rawTris[t], c_.rawTris[t + 1], c_.rawTris[t + 2]};
            uint32_t head[3];
            int edges = 0;
            for (int e = 0; e < 3; ++e) {
                head[e] = Hidden(corner[e], corner[(e + 1) % 3]);
                edges += head[e] != kNone;
            }
            c_.work.clear();
            if (edges == 0) {
                c_.work.assign(corner, corner + 3);
            } else if (edges == 1) {
                int e = head[0] != kNone ? 0 : (head[1] != kNone ? 1 : 2);
                uint32_t apex = corner[(e + 2) % 3], prev = corner[e];
                for (uint32_t hdn = head[e]; hdn != kNone; hdn = c_.hiddenNext[hdn]) {
                    c_.work.insert(c_.work.end(), {prev, c_.hiddenId[hdn], apex});
                    prev = c_.hiddenId[hdn];
                }
                c_.work.insert(c_.work.end(), {prev, corner[(e + 1) % 3], apex});
            } else {
                c_.ring.clear();
                uint32_t at[3];
                for (int e = 0; e < 3; ++e) {
                    at[e] = static_cast<uint32_t>(c_.ring.size());
                    c_.ring.push_back(corner[e]);
                    for (uint32_t hdn = head[e]; hdn != kNone; hdn = c_.hiddenNext[hdn])
                        c_.ring.push_back(c_.hiddenId[hdn]);
                }
                // Corner k lies between edges k - 1 and k. With all three edges
                // holding corners, start at the widest angle, opposite the
                // longest edge. The zip ends at the farther of the other two
                // corners, whose angle is then acute, so nothing hidden next to
                // it reaches past it along the way.
                int begin = 0;
                if (edges == 3) {
                    double best = -1;
                    for (int e = 0; e < 3; ++e) {
                        double d = Dist2(corner[(e + 1) % 3], corner[(e + 2) % 3]);
                        if (d > best) {
                            best = d;
                            begin = e;
                        }
                    }
                } else {
                    for (int e = 0; e < 3; ++e) {
                        if (head[e] != kNone && head[(e + 2) % 3] != kNone) begin = e;
                    }
                }
                int p = (begin + 1) % 3, q = (begin + 2) % 3;
                int end = Dist2(corner[begin], corner[p]) >= Dist2(corner[begin], corner[q]) ? p : q;
                Zip(at[begin], at[end], c_.work);
            }
            // A corner put back can land a rounding error on the wrong side
            // of a triangle that barely clears its run. Such a speck is kept
            // the wrong way round rather than left out: a gap would leave the
            // next cut through here with an outline that does not close.
            for (size_t k = 0; k + 2 < c_.work.size(); k += 3) {
                const uint32_t* tri = c_.work.data() + k;
                if (OrientIds(tri[0], tri[1], tri[2]) != 0) cap_.triangles.insert(cap_.triangles.end(), tri, tri + 3);
            }
        }
    }
    double Dist2(uint32_t a, uint32_t b) const {
        double dx = c_.x[a] - c_.x[b], dy = c_.y[a] - c_.y[b];
        return dx * dx + dy * dy;
    }

    // The corners hidden on the straightened edge from corner u to corner w.
    uint32_t Hidden(uint32_t u, uint32_t w) const {
        if (c_.inserts.empty()) return kNone;
        auto it =
            std::lower_bound(c_.inserts.begin(), c_.inserts.end(), std::pair<uint64_t, uint32_t>{EdgeKey(u, w), 0});
        if (it == c_.inserts.end() || it->first != EdgeKey(u, w)) return kNone;
        return c_.nodes[it->second].hiddenHead;
    }

    // Flips diagonals until no triangle's circumcircle holds its neighbour's
    // far corner: the corners put back on straight edges and the zipped
    // outline otherwise leave needles that the next cut through the cap would
    // split into thinner ones still. A flip budget bounds the work.
    // needlesOnly: only edges of needles (a corner under a fifth of a degree,
    // flagged per triangle in c_.needle) start out queued.
    // fronts: the zip's record of shared edges (see Zip), so the twins need
    // not be searched for.
    void MakeDelaunay(size_t first, bool needlesOnly = false, const std::vector<uint8_t>* fronts = nullptr) {
        uint32_t* t = cap_.triangles.data() + first;
        uint32_t k = static_cast<uint32_t>((cap_.triangles.size() - first) / 3);
        if (k < 2) return;
        c_.flipQueue.clear();
        if (fronts) {
            c_.twin.assign(3 * k, kNone);
            for (uint32_t i = 1; i < k; ++i) {
                uint32_t f = 3 * (i - 1) + (*fronts)[i - 1], g = 3 * i + 2;
                c_.twin[f] = g;
                c_.twin[g] = f;
                if (c_.needle[i - 1] || c_.needle[i]) c_.flipQueue.push_back(f);
            }
            Flip(t, k);
            return;
        }
        // Twins: half-edges bucketed by their lower corner, matched within
        // each bucket (a handful each).
        uint32_t w = static_cast<uint32_t>(c_.rep.size());
        c_.bucketStart.assign(w + 1, 0);
        for (uint32_t h = 0; h < 3 * k; ++h) ++c_.bucketStart[std::min(t[h], t[Next(h)]) + 1];
        for (uint32_t i = 0; i < w; ++i) c_.bucketStart[i + 1] += c_.bucketStart[i];
        c_.cursor.assign(c_.bucketStart.begin(), c_.bucketStart.end() - 1);
        c_.bucketItems.resize(3 * k);
        for (uint32_t h = 0; h < 3 * k; ++h) c_.bucketItems[c_.cursor[std::min(t[h], t[Next(h)])]++] = h;
        c_.twin.assign(3 * k, kNone);
        for (uint32_t b = 0; b < w; ++b) {
            for (uint32_t i = c_.bucketStart[b]; i < c_.bucketStart[b + 1]; ++i) {
                uint32_t h = c_.bucketItems[i];
                for (uint32_t j = i + 1; j < c_.bucketStart[b + 1]; ++j) {
                    uint32_t g = c_.bucketItems[j];
                    if (t[h] == t[Next(g)] && t[Next(h)] == t[g] && c_.twin[h] == kNone && c_.twin[g] == kNone) {
                        c_.twin[h] = g;
                        c_.twin[g] = h;
                        if (!needlesOnly || c_.needle[h / 3] || c_.needle[g / 3]) c_.flipQueue.push_back(h);
                    }
                }
            }
        }
        Flip(t, k);
    }

    // Lawson's flips over the k triangles at t, from the queued half-edges.
    void Flip(uint32_t* t, uint32_t k) {
        uint32_t budget = 8 * k + 64;
        while (!c_.flipQueue.empty() && budget > 0) {
            uint32_t h = c_.flipQueue.back();
            c_.flipQueue.pop_back();
            uint32_t g = c_.twin[h];
            if (g == kNone) continue;
            uint32_t a = t[h], b = t[Next(h)], c = t[Next(Next(h))], d = t[Next(Next(g))];
            if (!ShouldFlip(a, b, c, d)) continue;
            // Never flip into a triangle strung along a straight run: noise
            // makes such corners look concyclic with anything.
            if (!Solid(c, a, d) || !Solid(d, b, c)) continue;
            --budget;
            uint32_t ta = h - h % 3, tb = g - g % 3;
            uint32_t bc = c_.twin[Next(h)], ca = c_.twin[Next(Next(h))];
            uint32_t ad = c_.twin[Next(g)], db = c_.twin[Next(Next(g))];
            t[ta] = c, t[ta + 1] = a, t[ta + 2] = d;
            t[tb] = d, t[tb + 1] = b, t[tb + 2] = c;
            Link(ta, ca);
            Link(ta + 1, ad);
            Link(ta + 2, tb + 2);
            Link(tb, db);
            Link(tb + 1, bc);
            for (uint32_t e : {ta, ta + 1, tb, tb + 1}) c_.flipQueue.push_back(e);
        }
    }
    static uint32_t Next(uint32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
    void Link(uint32_t x, uint32_t y) {
        c_.twin[x] = y;
        if (y != kNone) c_.twin[y] = x;
    }
    // Counter-clockwise and not flat: no corner within the flat tolerance of
    // the line through the other two (the smallest height of a triangle is
    // twice its area over its longest edge).
    bool Solid(uint32_t a, uint32_t b, uint32_t c) const {
        double o = OrientIds(a, b, c);
        if (!(o > 0)) return false;
        double longest = std::max({Dist2(a, b), Dist2(b, c), Dist2(c, a)});
        return o * o > f_.flatTolerance * f_.flatTolerance * longest;
    }

    // Whether edge a-b, between triangles (a, b, c) and (b, a, d), should be
    // flipped: the angles facing it at c and d add up to clearly more than
    // half a turn (by some three degrees). In that form the test does not
    // depend on the triangles' size or shape, so needles are fixed as readily
    // as fat triangles; the margin leaves nearly concyclic corners alone (a
    // round cross-section is all of them), where flips would only churn.
    bool ShouldFlip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
        double cax = c_.x[a] - c_.x[c], cay = c_.y[a] - c_.y[c];
        double cbx = c_.x[b] - c_.x[c], cby = c_.y[b] - c_.y[c];
        double dbx = c_.x[b] - c_.x[d], dby = c_.y[b] - c_.y[d];
        double dax = c_.x[a] - c_.x[d], day = c_.y[a] - c_.y[d];
        double cosC = cax * cbx + cay * cby, sinC = cax * cby - cay * cbx;
        double cosD = dbx * dax + dby * day, sinD = dbx * day - dby * dax;
        // sin(C + D), scaled by the four edge lengths.
        double s = sinC * cosD + cosC * sinD;
        if (!(s < 0)) return false;
        double scale2 =
            (cax * cax + cay * cay) * (cbx * cbx + cby * cby) * (dbx * dbx + dby * dby) * (dax * dax + day * day);
        return s * s > 0.01 * 0.01 * scale2;
    }

    uint32_t MakeRing(uint32_t l) {
        uint32_t b = c_.loopStart[l], e = c_.loopStart[l + 1];
        uint32_t first = static_cast<uint32_t>(c_.nodes.size());
        uint32_t n = e - b;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t id = c_.loopVerts[b + i];
            uint32_t prev = first + (i == 0 ? n - 1 : i - 1), next = first + (i + 1 == n ? 0 : i + 1);
            c_.nodes.push_back({c_.x[id], c_.y[id], id, prev, next, kNone, kNone, true, false, false});
        }
        return first;
    }

    // Interior of the polygon lies to the left of its edges: for a hole's ring
    // as much as for the outer one.
    bool LocallyInside(uint32_t a, const Node& b) const {
        const Node& na = c_.nodes[a];
        const Node& p = c_.nodes[na.prev];
        const Node& q = c_.nodes[na.next];
        if (Orient(p, na, q) > 0) return Orient(p, na, b) > 0 && Orient(na, q, b) > 0;
        return Orient(p, na, b) > 0 || Orient(na, q, b) > 0;
    }

    // Whether segment a-b crosses or touches any edge of the ring through r
    // (edges ending where a or b is do not count).
    bool RingBlocks(uint32_t r, const Node& a, const Node& b) const {
        uint32_t i = r;
        do {
            const Node& p = c_.nodes[i];
            const Node& q = c_.nodes[p.next];
            i = p.next;
            if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(q, a) || SamePoint(q, b)) continue;
            double d1 = Orient(a, b, p), d2 = Orient(a, b, q);
            double d3 = Orient(p, q, a), d4 = Orient(p, q, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
            // An edge end lying on the bridge.
            auto between = [&](const Node& v) {
                return std::min(a.x, b.x) <= v.x && v.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= v.y &&
                       v.y <= std::max(a.y, b.y);
            };
            if ((d1 == 0 && between(p)) || (d2 == 0 && between(q))) return true;
        } while (i != r);
        return false;
    }

    // Joins each hole to the outer ring by a pair of coincident edges to the
    // nearest outer corner it can see, right-most hole first.
    void BridgeHoles(uint32_t outer) {
        std::sort(c_.ownHoles.begin(), c_.ownHoles.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        c_.unbridged.clear();
        for (const auto& oh : c_.ownHoles) c_.unbridged.push_back(oh.second);
        for (size_t k = 0; k < c_.ownHoles.size(); ++k) {
            uint32_t hn = c_.ownHoles[k].second;
            const Node hp = c_.nodes[hn];
            c_.candidates.clear();
            uint32_t i = outer;
            do {
                const Node& n = c_.nodes[i];
                double dx = n.x - hp.x, dy = n.y - hp.y;
                c_.candidates.push_back({dx * dx + dy * dy, i});
                i = n.next;
            } while (i != outer);
            std::sort(c_.candidates.begin(), c_.candidates.end());
            uint32_t chosen = kNone;
            for (const auto& [d2, cand] : c_.candidates) {
                const Node& cn = c_.nodes[cand];
                if (!LocallyInside(cand, hp) || !LocallyInside(hn, cn)) continue;
                if (RingBlocks(outer, hp, cn)) continue;
                bool blocked = false;
                for (size_t u = k; u < c_.unbridged.size() && !blocked; ++u)
                    blocked = RingBlocks(c_.unbridged[u], hp, cn);
                if (blocked) continue;
                chosen = cand;
                break;
            }
            // Nothing visible only happens with broken loops; the nearest corner
            // keeps the hole rather than filling it over.
            if (chosen == kNone) chosen = c_.candidates.front().second;
            Splice(chosen, hn);
        }
    }

    void Splice(uint32_t o, uint32_t h) {
        uint32_t o2 = static_cast<uint32_t>(c_.nodes.size());
        c_.nodes.push_back(c_.nodes[o]);
        uint32_t h2 = o2 + 1;
        c_.nodes.push_back(c_.nodes[h]);
        uint32_t on = c_.nodes[o].next, hp = c_.nodes[h].prev;
        // The corners hidden on o's old edge go with the copy that keeps it;
        // the bridge edges themselves are straight and bare.
        c_.nodes[o].hiddenHead = c_.nodes[o].hiddenTail = kNone;
        c_.nodes[h2].hiddenHead = c_.nodes[h2].hiddenTail = kNone;
        c_.nodes[o].next = h;
        c_.nodes[h].prev = o;
        c_.nodes[hp].next = h2;
        c_.nodes[h2].prev = hp;
        c_.nodes[h2].next = o2;
        c_.nodes[o2].prev = h2;
        c_.nodes[o2].next = on;
        c_.nodes[on].prev = o2;
    }

    // Height of b over the line from a to c, signed (positive: left turn),
    // compared against the flat tolerance.
    bool Convex(const Node& a, const Node& b, const Node& c) const {
        double o = Orient(a, b, c);
        if (!(o > 0)) return false;
        double dx = c.x - a.x, dy = c.y - a.y;
        return o * o > f_.flatTolerance * f_.flatTolerance * (dx * dx + dy * dy);
    }
    static bool Flat(const Node& a, const Node& b, const Node& c, double tolerance) {
        double o = Orient(a, b, c);
        double dx = c.x - a.x, dy = c.y - a.y;
        return o * o <= tolerance * tolerance * (dx * dx + dy * dy);
    }

    void UpdateReflex(uint32_t i) {
        Node& n = c_.nodes[i];
        n.reflex = !Convex(c_.nodes[n.prev], n, c_.nodes[n.next]);
        if (n.reflex && !n.listed) {
            n.listed = true;
            c_.reflexList.push_back(i);
        }
    }

    bool IsEar(uint32_t p, uint32_t e, uint32_t q) const {
        const Node& a = c_.nodes[p];
        const Node& b = c_.nodes[e];
        const Node& c = c_.nodes[q];
        for (uint32_t r : c_.reflexList) {
            const Node& n = c_.nodes[r];
            if (!n.reflex || r == p || r == e || r == q) continue;
            if (SamePoint(n, a) || SamePoint(n, b) || SamePoint(n, c)) continue;
            if (Orient(a, b, n) >= 0 && Orient(b, c, n) >= 0 && Orient(c, a, n) >= 0) return false;
        }
        return true;
    }

    void Clip(uint32_t e, bool emit) {
        Node& n = c_.nodes[e];
        if (emit) {
            c_.rawTris.push_back(c_.nodes[n.prev].id);
            c_.rawTris.push_back(n.id);
            c_.rawTris.push_back(c_.nodes[n.next].id);
        }
        c_.nodes[n.prev].next = n.next;
        c_.nodes[n.next].prev = n.prev;
        // A removed corner no longer blocks ears.
        n.reflex = false;
        n.alive = false;
        UpdateReflex(n.prev);
        UpdateReflex(n.next);
    }

    void EarClip(uint32_t start, uint32_t count) {
        c_.reflexList.clear();
        uint32_t i = start;
        do {
            UpdateReflex(i);
            i = c_.nodes[i].next;
        } while (i != start);

        uint32_t cur = start;
        uint32_t stall = 0;
        while (count > 3) {
            const Node& n = c_.nodes[cur];
            uint32_t p = n.prev, q = n.next;
            // An ear must stand clear of the line through any two of its
            // corners, not only at its tip, so that the corners put back on
            // its sides stay on the inside of it.
            if (!n.reflex && Solid(c_.nodes[p].id, n.id, c_.nodes[q].id) && IsEar(p, cur, q)) {
                Clip(cur, true);
                --count;
                cur = q;
                stall = 0;
                continue;
            }
            cur = q;
            if (++stall > count) {
                // No solid ear: the loop is self-touching or nearly flat.
                cur = Fallback(cur);
                if (cur == kNone) {
                    Log::WarningOnce("SliceMesh: a cap outline could not be triangulated; its cap is left partial");
                    return;
                }
                --count;
                stall = 0;
            }
        }
        // The last three corners close the outline whatever their shape: leaving
        // them out would open a crack along the surface's edges.
        const Node& n = c_.nodes[cur];
        if (Orient(c_.nodes[n.prev], n, c_.nodes[n.next]) > 0) {
            c_.rawTris.push_back(c_.nodes[n.prev].id);
            c_.rawTris.push_back(n.id);
            c_.rawTris.push_back(c_.nodes[n.next].id);
        }
    }

    // When no ear is solid: the best ear that is merely convex (thin but
    // sound); else a flat corner, hidden on its neighbours' edge like the
    // corners of a straight run, so nothing is lost; else the most convex
    // corner, whatever it holds. Returns the corner after the one taken.
    uint32_t Fallback(uint32_t start) {
        uint32_t ear = kNone, flat = kNone, convex = kNone;
        double earHeight = 0, convexHeight = 0;
        uint32_t i = start;
        do {
            const Node& n = c_.nodes[i];
            const Node& p = c_.nodes[n.prev];
            const Node& q = c_.nodes[n.next];
            double o = Orient(p, n, q);
            if (o > 0) {
                double dx = q.x - p.x, dy = q.y - p.y;
                double height = o / std::sqrt(dx * dx + dy * dy);
                if (height > convexHeight) {
                    convexHeight = height;
                    convex = i;
                }
                if (height > earHeight && IsEar(n.prev, i, n.next)) {
                    earHeight = height;
                    ear = i;
                }
            } else if (flat == kNone && Flat(p, n, q, f_.flatTolerance)) {
                flat = i;
            }
            i = n.next;
        } while (i != start);
        uint32_t pick = ear != kNone ? ear : (flat != kNone ? flat : convex);
        if (pick == kNone) return kNone;
        uint32_t next = c_.nodes[pick].next;
        if (pick == flat && ear == kNone) Hide(pick);
        else Clip(pick, true);
        return next;
    }

    // Takes a corner out of the ring onto the edge its neighbours now share,
    // with the corners hidden on its own two edges.
    // Takes n out of the ring between p and q; n and the points it already
    // hid are kept on p's hidden list so they can be put back on the outline.
    void Unlink(Node& p, Node& n, Node& q) {
        uint32_t e = static_cast<uint32_t>(c_.hiddenId.size());
        c_.hiddenId.push_back(n.id);
        c_.hiddenNext.push_back(n.hiddenHead);
        uint32_t tail = n.hiddenHead == kNone ? e : n.hiddenTail;
        if (p.hiddenHead == kNone) p.hiddenHead = e;
        else c_.hiddenNext[p.hiddenTail] = e;
        p.hiddenTail = tail;
        p.next = n.next;
        q.prev = n.prev;
        n.alive = false;
    }

    void Hide(uint32_t v) {
        Node& n = c_.nodes[v];
        Node& p = c_.nodes[n.prev];
        Node& q = c_.nodes[n.next];
        EraseInsert(p.id, n.id);
        EraseInsert(n.id, q.id);
        Unlink(p, n, q);
        n.reflex = false;
        std::pair<uint64_t, uint32_t> entry{EdgeKey(p.id, q.id), n.prev};
        c_.inserts.insert(std::lower_bound(c_.inserts.begin(), c_.inserts.end(), entry), entry);
        UpdateReflex(n.prev);
        UpdateReflex(n.next);
    }
    void EraseInsert(uint32_t from, uint32_t to) {
        auto it =
            std::lower_bound(c_.inserts.begin(), c_.inserts.end(), std::pair<uint64_t, uint32_t>{EdgeKey(from, to), 0});
        if (it != c_.inserts.end() && it->first == EdgeKey(from, to)) c_.inserts.erase(it);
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
