#include "engine/render/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/slicer/CapBuilder.h"
#include "engine/render/slicer/Kernels.h"
#include "engine/render/slicer/SliceBuild.h"
#include "engine/render/slicer/WriteHalf.h"

namespace engine {
namespace {

using namespace slicer;

// Vertices within this distance of the plane, relative to the mesh's extent
// across it, count as lying on it. Relative, so a piece cut again and again
// keeps the same behaviour as it shrinks; large enough that the float rounding
// of a vertex created by an earlier cut never puts it back on one side by a hair.
constexpr float kOnPlaneRelative = 1e-5f;
// Floor relative to the size of the terms a distance is summed from:
// distances cannot be known better than the float rounding of those.
constexpr float kPrecisionRelative = 1e-6f;
// A cap sub-mesh index past this is taken for a mistake rather than growing
// the halves by that many empty sub-meshes.
constexpr int kMaxSubMeshes = 1024;

enum : uint8_t { kBelow = 0, kOn = 1, kAbove = 2 };
// The same sides as bits over a vertex's index in its half; a vertex below
// has none set, so the common case reads its index as it is.
constexpr uint32_t kPackedOn = 1u << 30;
constexpr uint32_t kPackedAbove = 1u << 31;
constexpr uint32_t kPackedSide = kPackedOn | kPackedAbove;
static_assert(kBelow == 0 && kOn == 1 && kAbove == 2, "side codes are the packed bits shifted down");

// Everything a cut works in, kept per thread between cuts.
struct Scratch {
    std::vector<float> dist;
    std::vector<uint8_t> sides;
    // Per vertex: its index in its half (on the plane: into onPlane), with its
    // side in the top two bits, which read as kBelow, kOn or kAbove. Padded to
    // a power of two with entries on the plane (see CopyWholeTriangles).
    std::vector<uint32_t> packed;
    size_t packedVertices = 0;  // how many entries of `packed` the last cut wrote
    std::vector<std::array<uint32_t, 2>> onPlane;
    std::vector<Span> spans;       // the runs of every side, in vertex order
    std::vector<uint32_t> spanOf;  // per vertex: its span
    std::vector<CutVertex> cuts;
    // The first cut vertex on the edges from each vertex below the plane
    // (kNone where there is none; the rest follow CutVertex::next), so the
    // two triangles sharing an edge share the new vertex.
    std::vector<uint32_t> firstCut;
    CutAttributes atCuts;
    CollapseScratch collapse;
    HalfBuild half[2];
    CapScratch capScratch;
    Cap cap;
};

Scratch& LocalScratch() {
    thread_local Scratch scratch;
    return scratch;
}

void Warn(const Mesh& mesh, const char* what) {
    Log::WarningOnce("SliceMesh: mesh \"" + mesh.name + "\" " + what + "; not cut");
}

// ---------------------------------------------------------------------------
// Splitting the triangles

// How a triangle that is not wholly on one side off the plane is cut, by
// the sides of its corners. Rotating its corners by r (keeping the winding)
// puts first the one that matters to the case.
enum TriangleKind : uint8_t {
    kCoplanar,     // all three on the plane
    kOneSide,      // in half `half`, one corner on the plane
    kOneSideEdge,  // in half `half`, corners 1 and 2 on the plane
    kApex,         // corner 0 on the plane, corner 1 in half `half`, corner 2 in the other
    kSplit,        // corner 0 alone in half `half`, corners 1 and 2 in the other
};
struct TriangleCase {
    uint8_t kind, r, half;
};
constexpr std::array<TriangleCase, 27> MakeTriangleCases() {
    std::array<TriangleCase, 27> cases{};
    for (int code = 0; code < 27; ++code) {
        // Side codes as -1 below, 0 on, 1 above.
        const int s[3] = {code / 9 - 1, code / 3 % 3 - 1, code % 3 - 1};
        int above = (s[0] > 0) + (s[1] > 0) + (s[2] > 0);
        int below = (s[0] < 0) + (s[1] < 0) + (s[2] < 0);
        TriangleCase& c = cases[code];
        if (above == 0 && below == 0) {
            c = {kCoplanar, 0, kLower};
        } else if (above == 0 || below == 0) {
            uint8_t h = above ? kUpper : kLower;
            if (above + below == 1) {
                c = {kOneSideEdge, uint8_t(s[0] != 0 ? 0 : (s[1] != 0 ? 1 : 2)), h};
            } else {
                c = {kOneSide, 0, h};
            }
        } else if (s[0] == 0 || s[1] == 0 || s[2] == 0) {
            int r = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
            c = {kApex, uint8_t(r), uint8_t(s[(r + 1) % 3] > 0 ? kUpper : kLower)};
        } else {
            int r = s[0] == s[1] ? 2 : (s[0] == s[2] ? 1 : 0);
            c = {kSplit, uint8_t(r), uint8_t(s[r] > 0 ? kUpper : kLower)};
        }
    }
    return cases;
}
constexpr std::array<TriangleCase, 27> kTriangleCases = MakeTriangleCases();

class Splitter {
public:
    Splitter(const Mesh& mesh, Scratch& s, const Vec3& n, float tolerance)
        : v_(mesh.vertices.data()), s_(s), n_(n), tol2_(tolerance * tolerance) {}

    int Side(uint32_t v) const { return static_cast<int>(s_.packed[v] >> 30); }

    uint32_t Index(uint32_t v, int h) {
        uint32_t p = s_.packed[v];
        if (!(p & kPackedOn)) return p & ~kPackedSide;
        return OnPlaneIndex(v, p & ~kPackedSide, h);
    }
    // A vertex on the plane joins half h the first time a triangle there
    // uses it. Out of line: most cuts meet no vertex on the plane, and the
    // splitting keeps its registers for the rest.
    [[gnu::noinline]] uint32_t OnPlaneIndex(uint32_t v, uint32_t onPlane, int h) {
        uint32_t& slot = s_.onPlane[onPlane][h];
        if (slot == kNone) slot = s_.half[h].Append(v, v, 0.0f, v_[v]);
        return slot;
    }
    // The same for a vertex known to be off the plane.
    uint32_t OffPlaneIndex(uint32_t v) const { return s_.packed[v] & ~kPackedSide; }

    // The halves' index lists of the sub-mesh being split are written through
    // the caller's cursors, which have room for what one triangle makes.
    void SetCursors(uint32_t** out) { out_ = out; }

    void Emit(int h, uint32_t a, uint32_t b, uint32_t c) {
        uint32_t*& o = out_[h];
        o[0] = a;
        o[1] = b;
        o[2] = c;
        o += 3;
    }

    // A piece of a split triangle; dropped if its corners are collinear, which
    // only a degenerate input triangle gives.
    void EmitPiece(int h, const Vec3& pa, const Vec3& pb, const Vec3& pc, uint32_t a, uint32_t b, uint32_t c) {
        if (!(Vec3::Cross(pb - pa, pc - pa).sqrMagnitude() > 0.0f)) return;
        Emit(h, a, b, c);
    }

    [[gnu::always_inline]] void AddSegment(int h, uint32_t from, uint32_t to) {
        s_.half[h].segments.push_back({from, to});
    }

    // The vertex where the plane crosses the edge from a (below it) to b
    // (above it).
    [[gnu::always_inline]] uint32_t Cut(uint32_t a, uint32_t b) {
        uint32_t& first = s_.firstCut[a];
        for (uint32_t k = first; k != kNone; k = s_.cuts[k].next) {
            if (s_.cuts[k].src.b == b) return k;
        }
        // Always interpolated from the vertex below, so an edge that appears
        // twice with split vertices (a seam) gets bit-identical points.
        float da = s_.dist[a], db = s_.dist[b];
        float t = da / (da - db);
        Vec3 p = v_[a] + (v_[b] - v_[a]) * t;
        uint32_t k = static_cast<uint32_t>(s_.cuts.size());
        CutVertex& c = s_.cuts.emplace_back();
        c.src.a = a;
        c.src.b = b;
        c.src.t = t;
        c.src.p = p;
        c.src.cut = k;
        c.index[kLower] = s_.half[kLower].Append(a, b, t, p, k);
        c.index[kUpper] = s_.half[kUpper].Append(a, b, t, p, k);
        c.next = first;
        first = k;
        return k;
    }
    // The same for the edge from i, in half h, to j, in the other.
    [[gnu::always_inline]] uint32_t Cut(int h, uint32_t i, uint32_t j) { return h == kLower ? Cut(i, j) : Cut(j, i); }

    // Every triangle that is not wholly on one side, off the plane.
    // At most two triangles go to each half.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const uint32_t v[3] = {a, b, c};
        const TriangleCase& tc = kTriangleCases[Side(a) * 9 + Side(b) * 3 + Side(c)];
        uint32_t v0 = v[tc.r], v1 = v[(tc.r + 1) % 3], v2 = v[(tc.r + 2) % 3];
        const int h0 = tc.half, h1 = 1 - h0;
        switch (tc.kind) {
            case kCoplanar:
                Coplanar(a, b, c);
                return;
            case kOneSide:
            case kOneSideEdge: {
                // In the input's order: corners on the plane join the half in
                // the order they are first used.
                const uint32_t idx[3] = {Index(a, h0), Index(b, h0), Index(c, h0)};
                Emit(h0, idx[0], idx[1], idx[2]);
                if (tc.kind == kOneSideEdge) {
                    // Two corners on the plane: the edge between them is on it.
                    AddSegment(h0, idx[(tc.r + 1) % 3], idx[(tc.r + 2) % 3]);
                    s_.half[h0].planeEdges = true;
                }
                return;
            }
            case kApex: {
                // Corner 0 on the plane, the edge 1-2 crossing it; h0 holds corner 1.
                uint32_t q = Cut(h0, v1, v2);
                const CutVertex& cq = s_.cuts[q];
                uint32_t a1 = Index(v0, h0), a2 = Index(v0, h1);
                EmitPiece(h0, v_[v0], v_[v1], cq.src.p, a1, Index(v1, h0), cq.index[h0]);
                EmitPiece(h1, v_[v0], cq.src.p, v_[v2], a2, cq.index[h1], Index(v2, h1));
                AddSegment(h0, cq.index[h0], a1);
                AddSegment(h1, a2, cq.index[h1]);
                if ((cq.src.p - v_[v0]).sqrMagnitude() <= tol2_) {
                    s_.half[h0].collapse.push_back({cq.index[h0], a1});
                    s_.half[h1].collapse.push_back({cq.index[h1], a2});
                }
                return;
            }
            case kSplit:
                break;
        }
        // Corner 0 alone on its side (h0), off the plane like the others.
        uint32_t q01 = Cut(h0, v0, v1);
        uint32_t q20 = Cut(h0, v0, v2);
        const CutVertex& c01 = s_.cuts[q01];
        const CutVertex& c20 = s_.cuts[q20];
        const Vec3 &p0 = v_[v0], &p1 = v_[v1], &p2 = v_[v2];
        EmitPiece(h0, p0, c01.src.p, c20.src.p, OffPlaneIndex(v0), c01.index[h0], c20.index[h0]);
        // The quad left on the other side, split along its shorter diagonal:
        // (c01, 1, 2) and (c01, 2, c20), or else (c01, 1, c20) and (1, 2, c20),
        // chosen without a branch, which would go either way.
        uint32_t i1 = OffPlaneIndex(v1), i2 = OffPlaneIndex(v2);
        uint32_t j01 = c01.index[h1], j20 = c20.index[h1];
        bool from01 = (c01.src.p - p2).sqrMagnitude() <= (p1 - c20.src.p).sqrMagnitude();
        EmitPiece(h1, c01.src.p, p1, from01 ? p2 : c20.src.p, j01, i1, from01 ? i2 : j20);
        EmitPiece(h1, from01 ? c01.src.p : p1, p2, c20.src.p, from01 ? j01 : i1, i2, j20);
        AddSegment(h0, c01.index[h0], c20.index[h0]);
        AddSegment(h1, j20, j01);
        // Cutting a needle near its tip puts the two cut points a hair apart;
        // the edge between them would seed slivers in the cap and in every
        // later cut, so it is collapsed.
        if ((c01.src.p - c20.src.p).sqrMagnitude() <= tol2_) {
            s_.half[h0].collapse.push_back({c20.index[h0], c01.index[h0]});
            s_.half[h1].collapse.push_back({j20, j01});
        }
    }

private:
    // A triangle lying in the plane belongs to the half it bounds: one facing
    // along the normal is the top of something below the plane.
    void Coplanar(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 fn = Vec3::Cross(v_[b] - v_[a], v_[c] - v_[a]);
        if (!(fn.sqrMagnitude() > 0.0f)) return;
        int h = Vec3::Dot(fn, n_) > 0.0f ? kLower : kUpper;
        uint32_t ia = Index(a, h), ib = Index(b, h), ic = Index(c, h);
        Emit(h, ia, ib, ic);
        AddSegment(h, ia, ib);
        AddSegment(h, ib, ic);
        AddSegment(h, ic, ia);
        s_.half[h].planeEdges = true;
    }

    const Vec3* v_;
    Scratch& s_;
    Vec3 n_;
    float tol2_;
    uint32_t** out_ = nullptr;
};

// The end of the run of equal bytes from `start`, eight at a time.
uint32_t RunEnd(const uint8_t* bytes, uint32_t start, uint32_t n) {
    const uint64_t pattern = uint64_t{bytes[start]} * 0x0101010101010101ull;
    uint32_t j = start + 1;
    for (; j + 8 <= n; j += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + j, 8);
        if (uint64_t differ = word ^ pattern) {
            int bit = std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ);
            return j + static_cast<uint32_t>(bit / 8);
        }
    }
    while (j < n && bytes[j] == bytes[start]) ++j;
    return j;
}

// Copies the triangles from src[t] on that lie wholly on one side off the
// plane, most of them, through the cursors into the halves' lists; stops at
// the first that does not, or whose indices are repeated or may be out of
// range, and returns where that is (count if none). Kept apart from the
// splitting, so the loop holds all it needs in registers.
// `limit` is the vertex count rounded up to a power of two, so one test of
// the indices' bits together bounds them all; `packed` reaches that far, its
// entries past the vertices marked as on the plane, so a triangle using them
// stops the loop too.
size_t CopyWholeTriangles(const uint32_t* src, size_t t, size_t count, const uint32_t* packed, uint32_t limit,
                          uint32_t*& lower, uint32_t*& upper) {
    uint32_t* lo = lower;
    uint32_t* up = upper;
    for (; t < count; t += 3) {
        uint32_t a = src[t], b = src[t + 1], c = src[t + 2];
        if ((a | b | c) >= limit || a == b || b == c || a == c) break;
        uint32_t pa = packed[a], pb = packed[b], pc = packed[c];
        if (((pa | pb | pc) & kPackedSide) == 0) {
            lo[0] = pa;
            lo[1] = pb;
            lo[2] = pc;
            lo += 3;
        } else if (pa & pb & pc & kPackedAbove) {
            up[0] = pa & ~kPackedSide;
            up[1] = pb & ~kPackedSide;
            up[2] = pc & ~kPackedSide;
            up += 3;
        } else {
            break;
        }
    }
    lower = lo;
    upper = up;
    return t;
}

// Cuts one sub-mesh's triangles into the halves' lists for it. Returns false
// at an index past the vertices. Those wholly on one side off the plane are
// most of them and take the short way, written through raw cursors. Kept out
// of SliceMesh, and the splitter made here, so that the loop holds what it
// needs in registers whatever the rest of a cut asks of them.
[[gnu::noinline]] bool CutSubMesh(const Mesh& mesh, int k, Scratch& s, const Vec3& nn, float eps,
                                  const Kernels& kernels, uint32_t limit) {
    constexpr size_t kStretch = 48;
    const uint32_t n = static_cast<uint32_t>(mesh.vertices.size());
    const uint32_t* src = mesh.subMeshes[k].data();
    const size_t count = mesh.subMeshes[k].size();
    const uint32_t* packed = s.packed.data();
    IndexList& listLo = s.half[kLower].indices[k];
    IndexList& listUp = s.half[kUpper].indices[k];
    Splitter splitter(mesh, s, nn, eps);
    listLo.Reserve(count);
    listUp.Reserve(count);
    uint32_t* out[2] = {listLo.data.get(), listUp.data.get()};
    uint32_t*& outLo = out[kLower];
    uint32_t*& outUp = out[kUpper];
    splitter.SetCursors(out);
    bool badIndex = false;
    for (size_t t = 0; t < count && !badIndex;) {
        t = kernels.copyGroups(src, t, count, s.spans.data(), s.spanOf.data(), n, out);
        // Where a group crosses the plane its neighbours usually do too:
        // a stretch goes triangle by triangle before groups are tried again.
        const size_t stretch = std::min(count, t + kStretch);
        for (; t < stretch; t += 3) {
            t = CopyWholeTriangles(src, t, stretch, packed, limit, outLo, outUp);
            if (t >= stretch) break;
            uint32_t a = src[t], b = src[t + 1], c = src[t + 2];
            if (a >= n || b >= n || c >= n) {
                badIndex = true;
                break;
            }
            if (a == b || b == c || a == c) continue;
            // Room in each half for this triangle's pieces (two at most)
            // and the short way through every triangle after it.
            const size_t room = count - t + 3;
            for (int h = 0; h < 2; ++h) {
                IndexList& list = h == kLower ? listLo : listUp;
                const size_t used = static_cast<size_t>(out[h] - list.data.get());
                if (list.capacity - used >= room) continue;
                list.size = used;
                list.Reserve(used + room);
                out[h] = list.data.get() + used;
            }
            splitter.Triangle(a, b, c);
        }
    }
    listLo.size = static_cast<size_t>(outLo - listLo.data.get());
    listUp.size = static_cast<size_t>(outUp - listUp.data.get());
    return !badIndex;
}

}  // namespace

SliceResult SliceMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal, int capSubMesh) {
    SliceResult result;
    const size_t n = mesh.vertices.size();
    if (n == 0 || mesh.indexCount() == 0) {
        Warn(mesh, "has no triangles");
        return result;
    }
    if (n >= size_t{kPackedOn}) {
        Warn(mesh, "has too many vertices");
        return result;
    }
    float nlen = normal.magnitude();
    if (!std::isfinite(nlen) || nlen < 1e-20f || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z)) {
        Warn(mesh, "was given a plane with no direction or a non-finite point");
        return result;
    }
    const Vec3 nn = normal / nlen;
    const int subMeshCount = mesh.subMeshCount();
    for (const auto& list : mesh.subMeshes) {
        if (list.size() % 3 != 0) {
            Warn(mesh, "has an index list that is not made of whole triangles");
            return result;
        }
    }
    if (capSubMesh > kMaxSubMeshes) {
        Warn(mesh, "was given a cap sub-mesh index past the limit, cutting without caps");
        capSubMesh = -1;
    }
    if (capSubMesh < -1) capSubMesh = -1;

    Streams streams{mesh.normals.size() == n, mesh.uv.size() == n, mesh.colors.size() == n};
    if ((!mesh.normals.empty() && !streams.normals) || (!mesh.uv.empty() && !streams.uv) ||
        (!mesh.colors.empty() && !streams.colors)) {
        Log::WarningOnce("SliceMesh: mesh \"" + mesh.name +
                         "\" has a normal, UV or colour list of the wrong length; the halves leave it out");
    }

    Scratch& s = LocalScratch();
    const Vec3* V = mesh.vertices.data();

    // Distances to the plane; their spread (the mesh's extent across the
    // plane) and the size of the terms they are summed from set the tolerance.
    s.dist.resize(n);
    float* dist = s.dist.data();
    const float offset = -Vec3::Dot(nn, point);
    static const Kernels kernels = ChosenKernels();
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are packed floats");
    const float normalXyz[3] = {nn.x, nn.y, nn.z};
    const DistanceRange range = kernels.distances(&V[0].x, n, normalXyz, offset, dist);
    bool finite = range.finite;
    const float dmin = range.least;
    const float dmax = range.most;
    // The terms' size varies little across a mesh: a sample shows it.
    const float ax = std::fabs(nn.x), ay = std::fabs(nn.y), az = std::fabs(nn.z);
    float terms = 0;
    for (size_t i = 0; i < n; i += 16) {
        const Vec3& v = V[i];
        terms = std::max(terms, ax * std::fabs(v.x) + ay * std::fabs(v.y) + az * std::fabs(v.z));
    }
    const float eps = std::max(kOnPlaneRelative * (dmax - dmin), kPrecisionRelative * (terms + std::fabs(offset)));

    // Sides. Vertices off the plane go to their half now; those on it join a
    // half when a triangle there uses them.
    const uint32_t limit = std::bit_ceil(static_cast<uint32_t>(n));
    // The padding past the vertices is kept between cuts: only what the last
    // cut wrote past this one's vertices is put back.
    s.packed.resize(limit, kPackedOn);
    if (s.packedVertices > n) {
        std::fill(s.packed.begin() + n, s.packed.begin() + std::min<size_t>(s.packedVertices, limit), kPackedOn);
    }
    s.packedVertices = n;
    s.onPlane.clear();
    HalfBuild& lo = s.half[kLower];
    HalfBuild& up = s.half[kUpper];
    lo.Reset(subMeshCount);
    up.Reset(subMeshCount);
    uint32_t* packed = s.packed.data();
    finite &= std::isfinite(eps);
    // Each vertex's side first, a byte each: 0 below, 1 on, 2 above (with a
    // non-finite distance the cut is a miss, whatever the side says). Then
    // the runs of one side: each is numbered on from its side's count in one
    // go, and a run off the plane goes to its half as it is.
    s.sides.resize(n);
    uint8_t* sides = s.sides.data();
    kernels.sides(dist, n, eps, sides);
    uint32_t count[3] = {0, 0, 0};
    constexpr uint32_t kSideBits[3] = {0, kPackedOn, kPackedAbove};
    constexpr uint32_t kSpanHalf[3] = {kLower, kOnPlaneSpan, kUpper};
    s.spans.clear();
    s.spanOf.resize(n);
    for (uint32_t i = 0; i < n;) {
        const uint8_t side = sides[i];
        const uint32_t end = RunEnd(sides, i, static_cast<uint32_t>(n));
        const uint32_t base = count[side] | kSideBits[side];
        for (uint32_t j = i; j < end; ++j) packed[j] = base + (j - i);
        std::fill(s.spanOf.begin() + i, s.spanOf.begin() + end, static_cast<uint32_t>(s.spans.size()));
        s.spans.push_back({i, end, count[side] - i, kSpanHalf[side]});
        count[side] += end - i;
        if (side != 1) (side == 0 ? lo : up).runs.push_back({i, end - i});
        i = end;
    }
    const uint32_t nLower = count[0], nOn = count[1], nUpper = count[2];
    s.onPlane.assign(nOn, {kNone, kNone});
    lo.kept = nLower;
    up.kept = nUpper;
    if (!finite) {
        Warn(mesh, "has non-finite vertex positions");
        return result;
    }
    if (nLower == 0 || nUpper == 0) return result;

    // Triangles, a sub-mesh at a time.
    for (const CutVertex& c : s.cuts) s.firstCut[c.src.a] = kNone;
    s.firstCut.resize(n, kNone);
    s.cuts.clear();
    bool badIndex = false;
    for (int k = 0; k < subMeshCount && !badIndex; ++k) {
        badIndex = !CutSubMesh(mesh, k, s, nn, eps, kernels, limit);
        lo.triangleIndices += lo.indices[k].size;
        up.triangleIndices += up.indices[k].size;
    }
    if (badIndex) {
        Warn(mesh, "has triangle indices past its vertex count");
        return result;
    }
    for (HalfBuild& h : s.half) {
        if (!h.collapse.empty()) Collapse(h, V, s.collapse);
    }
    if (lo.triangleIndices == 0 || up.triangleIndices == 0) return result;

    CapFrame frame;
    frame.n = nn;
    Vec3 helper = std::fabs(nn.x) < 0.9f ? Vec3::right() : Vec3::up();
    frame.e1 = Vec3::Cross(helper, nn).normalized();
    frame.e2 = Vec3::Cross(nn, frame.e1);
    frame.origin = point;
    frame.weldTolerance = eps;
    frame.flatTolerance = 0.5 * double(eps);
    frame.straightTolerance = 0.25 * double(eps);

    result.hit = true;
    InterpolateAtCuts(mesh, streams, s.cuts, s.atCuts);
    Cap& cap = s.cap;
    // With no input edge on the plane, every boundary edge of one half is one
    // of the other's the other way round: one cap serves both, flipped.
    bool mirrored = !lo.planeEdges && !up.planeEdges;
    for (int h = 0; h < 2; ++h) {
        if (h == kLower || !mirrored) {
            cap.triangles.clear();
            cap.vertices.clear();
            if (capSubMesh >= 0) BuildCap(s.half[h], h == kLower, frame, s.capScratch, cap);
        }
        WriteHalf(mesh, s.half[h], s.atCuts, cap, frame, h == kLower, subMeshCount, capSubMesh, streams,
                  h == kLower ? result.lower : result.upper);
    }
    return result;
}

}  // namespace engine
