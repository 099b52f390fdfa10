#include "engine/render/slicer/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/slicer/DelaunayFlips.h"

namespace engine::slicer {
namespace {

constexpr uint32_t kNone = ~0u;

// A corner of a polygon being triangulated, in a ring of them.
struct Node {
    double x, y;
    uint32_t id;  // point index
    uint32_t prev, next;
    // Corners taken out for lying on the edge from this node to the next, in
    // order along it (a list in TriangulationScratch::hiddenId / hiddenNext).
    uint32_t hiddenHead, hiddenTail;
    bool alive;
    bool reflex;
    bool listed;  // in the reflex list
};

double Orient(const Node& a, const Node& b, const Node& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
bool SamePoint(const Node& a, const Node& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

struct TriangulationScratch {
    std::vector<double> loopArea;
    std::vector<uint32_t> outers, holes, holeOwner;
    std::vector<Node> nodes;
    std::vector<uint32_t> reflexList;
    std::vector<std::pair<double, uint32_t>> candidates;
    std::vector<std::pair<double, uint32_t>> ownHoles;  // (max x, hole ring node)
    std::vector<uint32_t> unbridged;
    std::vector<uint32_t> hiddenId, hiddenNext;
    std::vector<uint32_t> stack;
    std::vector<double> ringX, ringY;
    std::vector<std::pair<uint64_t, uint32_t>> inserts;  // (edge, node holding its hidden corners)
    std::vector<uint32_t> work, ring;
    std::vector<uint32_t> rawTris;  // one polygon's ear-clipped triangles
    std::vector<uint8_t> needle, fronts;
    std::vector<double> along;  // a zipped ring's corners' places along the zip
    DelaunayFlips flips;
};

namespace {

// One call's triangulation: nests holes into the loops around them, then
// triangulates each polygon (zipped when convex, ear-clipped otherwise) and
// flips it towards Delaunay.
class Triangulation {
public:
    Triangulation(TriangulationScratch& c, const Outlines& o, const TriangulationTolerances& tol,
                  std::vector<uint32_t>& out)
        : c_(c), o_(o), p_(o.points), tol_(tol), out_(out) {}

    bool Run() {
        const size_t loops = o_.loopCount;
        c_.loopArea.resize(loops);
        c_.outers.clear();
        c_.holes.clear();
        const double minArea = tol_.minArea;
        for (size_t l = 0; l < loops; ++l) {
            double a = 0;
            uint32_t b = o_.loopStart[l], e = o_.loopStart[l + 1];
            for (uint32_t i = b, j = e - 1; i < e; j = i++) {
                uint32_t p = o_.corners[j], q = o_.corners[i];
                a += p_.x[p] * p_.y[q] - p_.x[q] * p_.y[p];
            }
            a *= 0.5;
            c_.loopArea[l] = a;
            if (a > minArea) c_.outers.push_back(static_cast<uint32_t>(l));
            else if (a < -minArea) c_.holes.push_back(static_cast<uint32_t>(l));
        }
        // Each hole belongs to the smallest loop around it.
        c_.holeOwner.assign(c_.holes.size(), kNone);
        for (size_t k = 0; k < c_.holes.size(); ++k) {
            uint32_t probe = o_.corners[o_.loopStart[c_.holes[k]]];
            double best = 0;
            for (uint32_t o : c_.outers) {
                if (c_.loopArea[o] <= -c_.loopArea[c_.holes[k]]) continue;
                if (!InsideLoop(o, p_.x[probe], p_.y[probe])) continue;
                if (c_.holeOwner[k] == kNone || c_.loopArea[o] < best) {
                    c_.holeOwner[k] = o;
                    best = c_.loopArea[o];
                }
            }
        }
        for (uint32_t o : c_.outers) {
            const uint32_t* loop = o_.corners + o_.loopStart[o];
            const uint32_t n = o_.loopStart[o + 1] - o_.loopStart[o];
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
                uint32_t holeCount = o_.loopStart[c_.holes[k] + 1] - o_.loopStart[c_.holes[k]];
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
            size_t first = out_.size();
            PutBackHidden();
            MakeDelaunay(first);
        }
        return complete_;
    }

private:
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
        const double* x = p_.x;
        const double* y = p_.y;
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
        const double tol2 = tol_.straight * tol_.straight;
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
    // out_, dropping triangles with no area, and flips what needs it.
    void ZipConvex(uint32_t begin, uint32_t end) {
        c_.rawTris.clear();
        Zip(begin, end, c_.rawTris, &c_.fronts);
        const uint32_t raw = static_cast<uint32_t>(c_.rawTris.size() / 3);
        const size_t first = out_.size();
        out_.resize(first + 3 * size_t(raw));
        c_.needle.resize(raw);
        // Zipped across, most triangles are sound; where the outline is dense
        // and near straight (the two ends, a run across an earlier cap facing
        // sparse corners) some are needles. Flips start from those and spread
        // as far as they are needed. The needles are marked in the same pass
        // that drops the triangles with no area; through local pointers, as
        // the byte-sized flags written would otherwise make the compiler
        // reload every array each time round.
        const uint32_t* in = c_.rawTris.data();
        uint32_t* out = out_.data() + first;
        uint8_t* needle = c_.needle.data();
        const double* x = p_.x;
        const double* y = p_.y;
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
        out_.resize(first + 3 * size_t(kept));
        if (any) MakeDelaunay(first, c_.needle.data(), kept == raw ? c_.fronts.data() : nullptr);
    }

    bool InsideLoop(uint32_t l, double px, double py) const {
        bool in = false;
        uint32_t b = o_.loopStart[l], e = o_.loopStart[l + 1];
        for (uint32_t i = b, j = e - 1; i < e; j = i++) {
            double xi = p_.x[o_.corners[i]], yi = p_.y[o_.corners[i]];
            double xj = p_.x[o_.corners[j]], yj = p_.y[o_.corners[j]];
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
            if (!Flat(p, n, q, tol_.straight)) continue;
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

    // Zips the convex polygon c_.ring (point indices, counter-clockwise) from
    // position `begin` to position `end`, advancing along whichever side has
    // the nearer next corner in that direction.
    // fronts, if given, gets for each triangle the slot of its edge shared
    // with the next one (the zip's advancing front); its slot 2 is the edge
    // shared with the one before.
    void Zip(uint32_t begin, uint32_t end, std::vector<uint32_t>& out, std::vector<uint8_t>* fronts = nullptr) {
        const uint32_t* ring = c_.ring.data();
        const double* x = p_.x;
        const double* y = p_.y;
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
                        double d = p_.Dist2(corner[(e + 1) % 3], corner[(e + 2) % 3]);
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
                int end = p_.Dist2(corner[begin], corner[p]) >= p_.Dist2(corner[begin], corner[q]) ? p : q;
                Zip(at[begin], at[end], c_.work);
            }
            // A corner put back can land a rounding error on the wrong side
            // of a triangle that barely clears its run. Such a speck is kept
            // the wrong way round rather than left out: a gap would leave the
            // next cut through here with an outline that does not close.
            for (size_t k = 0; k + 2 < c_.work.size(); k += 3) {
                const uint32_t* tri = c_.work.data() + k;
                if (p_.Orient(tri[0], tri[1], tri[2]) != 0) out_.insert(out_.end(), tri, tri + 3);
            }
        }
    }
    // The corners hidden on the straightened edge from corner u to corner w.
    uint32_t Hidden(uint32_t u, uint32_t w) const {
        if (c_.inserts.empty()) return kNone;
        auto it =
            std::lower_bound(c_.inserts.begin(), c_.inserts.end(), std::pair<uint64_t, uint32_t>{EdgeKey(u, w), 0});
        if (it == c_.inserts.end() || it->first != EdgeKey(u, w)) return kNone;
        return c_.nodes[it->second].hiddenHead;
    }

    // Flips the triangles from `first` on towards Delaunay.
    void MakeDelaunay(size_t first, const uint8_t* needles = nullptr, const uint8_t* fronts = nullptr) {
        const uint32_t k = static_cast<uint32_t>((out_.size() - first) / 3);
        c_.flips.Run(p_, tol_.flat, out_.data() + first, k, needles, fronts);
    }

    uint32_t MakeRing(uint32_t l) {
        uint32_t b = o_.loopStart[l], e = o_.loopStart[l + 1];
        uint32_t first = static_cast<uint32_t>(c_.nodes.size());
        uint32_t n = e - b;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t id = o_.corners[b + i];
            uint32_t prev = first + (i == 0 ? n - 1 : i - 1), next = first + (i + 1 == n ? 0 : i + 1);
            c_.nodes.push_back({p_.x[id], p_.y[id], id, prev, next, kNone, kNone, true, false, false});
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
        return o * o > tol_.flat * tol_.flat * (dx * dx + dy * dy);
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
            if (!n.reflex && p_.Solid(c_.nodes[p].id, n.id, c_.nodes[q].id, tol_.flat) && IsEar(p, cur, q)) {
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
                    complete_ = false;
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
            } else if (flat == kNone && Flat(p, n, q, tol_.flat)) {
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

    TriangulationScratch& c_;
    const Outlines& o_;
    const PlanePoints& p_;
    const TriangulationTolerances& tol_;
    std::vector<uint32_t>& out_;
    bool complete_ = true;
};

}  // namespace

PolygonTriangulator::PolygonTriangulator() : scratch_(std::make_unique<TriangulationScratch>()) {}
PolygonTriangulator::~PolygonTriangulator() = default;

bool PolygonTriangulator::Triangulate(const Outlines& outlines, const TriangulationTolerances& tolerances,
                                      std::vector<uint32_t>& triangles) {
    return Triangulation(*scratch_, outlines, tolerances, triangles).Run();
}

}  // namespace engine::slicer
