// The kernels of Kernels.h, written once for every width. A unit sets
// SALON_SLICER_WIDTH to the name of its width's namespace, includes this file
// and is built for the target it wants; the width follows from the target:
// eight lanes with AVX2, four with SSE2, the plain loops alone without either.
//
// The unit built for AVX2 must not share a function with the rest of the
// program (see Kernels.h): every helper here is in an anonymous namespace,
// the entry points live in the width's own namespace, and the file includes
// only the intrinsics (static inline functions) and headers of plain data.
// It uses no std:: templates for the same reason (std::min and friends would
// be instantiated here as shared inline functions).

#ifndef SALON_SLICER_WIDTH
#error "set SALON_SLICER_WIDTH before including Kernels.inl"
#endif

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "engine/render/slicer/Kernels.h"

#if defined(__AVX2__)
#include <immintrin.h>
#define SALON_SLICER_LANES 8
#elif defined(__SSE2__)
#include <emmintrin.h>
#define SALON_SLICER_LANES 4
#else
#define SALON_SLICER_LANES 0
#endif

namespace engine::slicer::SALON_SLICER_WIDTH {
namespace {

// All exponent bits set: an infinity or a NaN.
constexpr uint32_t kExponent = 0x7f800000u;

// As std::min and std::max: the first of equal values is kept.
inline float Least(float a, float b) { return b < a ? b : a; }
inline float Most(float a, float b) { return a < b ? b : a; }

#if SALON_SLICER_LANES == 8
// Eight lanes. Registers are two 128-bit halves, and the shuffles work on
// each half alone: where a kernel regroups lanes, each half does for four
// vertices what the four-lane form does, the lower half for the first four.
using Floats = __m256;
using Ints = __m256i;
constexpr uint32_t kAllLanes = 0xFFFFFFFFu;  // a movemask with every byte set

inline Floats Broadcast(float v) { return _mm256_set1_ps(v); }
inline Ints BroadcastInt(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
inline Ints ZeroInts() { return _mm256_setzero_si256(); }
inline Floats Repeat4(float a, float b, float c, float d) { return _mm256_setr_ps(a, b, c, d, a, b, c, d); }
// Register k of the three that hold the coordinates of the eight vertices
// from q: the lower half from the first four vertices' twelve floats, the
// upper half from the next four's.
inline Floats LoadCoords(const float* q, int k) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q + 4 * k)), _mm_loadu_ps(q + 12 + 4 * k), 1);
}
inline Floats Load(const float* p) { return _mm256_loadu_ps(p); }
inline void Store(float* p, Floats v) { _mm256_storeu_ps(p, v); }
inline Ints LoadInts(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void StoreInts(void* p, Ints v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
template <int Imm>
Floats Shuffle(Floats a, Floats b) {
    return _mm256_shuffle_ps(a, b, Imm);
}
inline Floats Add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
inline Floats Mul(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
inline Floats Min(Floats a, Floats b) { return _mm256_min_ps(a, b); }
inline Floats Max(Floats a, Floats b) { return _mm256_max_ps(a, b); }
inline Floats AtLeast(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
inline Floats Above(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline Ints AsInts(Floats v) { return _mm256_castps_si256(v); }
inline Ints Add(Ints a, Ints b) { return _mm256_add_epi32(a, b); }
inline Ints Sub(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
inline Ints And(Ints a, Ints b) { return _mm256_and_si256(a, b); }
inline Ints Or(Ints a, Ints b) { return _mm256_or_si256(a, b); }
inline Ints Equal(Ints a, Ints b) { return _mm256_cmpeq_epi32(a, b); }
inline Ints Greater(Ints a, Ints b) { return _mm256_cmpgt_epi32(a, b); }
inline uint32_t MoveMask(Ints v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
inline bool Any(Ints v) { return !_mm256_testz_si256(v, v); }
// a where the mask is set, else b.
inline Ints Select(Ints mask, Ints a, Ints b) { return _mm256_blendv_epi8(b, a, mask); }
inline Ints Pack32(Ints a, Ints b) { return _mm256_packs_epi32(a, b); }
inline Ints Pack16(Ints a, Ints b) { return _mm256_packs_epi16(a, b); }
// The packs interleave the registers' halves; this puts the lanes back in order.
inline Ints PackedInOrder(Ints v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)); }
// For the 24 corners of eight triangles in three registers, each corner's
// next one round its triangle (a-b, b-c, c-a), gathered lane by lane.
inline void NextCorners(Ints r0, Ints r1, Ints r2, Ints& n0, Ints& n1, Ints& n2) {
    const Ints i0 = _mm256_setr_epi32(1, 2, 0, 4, 5, 3, 7, 0);
    const Ints i1 = _mm256_setr_epi32(6, 2, 3, 1, 5, 6, 4, 0);
    const Ints i2 = _mm256_setr_epi32(1, 7, 3, 4, 2, 6, 7, 5);
    n0 = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(r0, i0), _mm256_permutevar8x32_epi32(r1, i0), 0x80);
    n1 = _mm256_blend_epi32(
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(r1, i1), _mm256_permutevar8x32_epi32(r0, i1), 0x01),
        _mm256_permutevar8x32_epi32(r2, i1), 0x80);
    n2 = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(r2, i2), _mm256_permutevar8x32_epi32(r1, i2), 0x02);
}
#elif SALON_SLICER_LANES == 4
using Floats = __m128;
using Ints = __m128i;
constexpr uint32_t kAllLanes = 0xFFFFu;

inline Floats Broadcast(float v) { return _mm_set1_ps(v); }
inline Ints BroadcastInt(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline Ints ZeroInts() { return _mm_setzero_si128(); }
inline Floats Repeat4(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
// Register k of the three that hold the twelve coordinates of the four
// vertices from q.
inline Floats LoadCoords(const float* q, int k) { return _mm_loadu_ps(q + 4 * k); }
inline Floats Load(const float* p) { return _mm_loadu_ps(p); }
inline void Store(float* p, Floats v) { _mm_storeu_ps(p, v); }
inline Ints LoadInts(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreInts(void* p, Ints v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
template <int Imm>
Floats Shuffle(Floats a, Floats b) {
    return _mm_shuffle_ps(a, b, Imm);
}
inline Floats Add(Floats a, Floats b) { return _mm_add_ps(a, b); }
inline Floats Mul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
inline Floats Min(Floats a, Floats b) { return _mm_min_ps(a, b); }
inline Floats Max(Floats a, Floats b) { return _mm_max_ps(a, b); }
inline Floats AtLeast(Floats a, Floats b) { return _mm_cmpge_ps(a, b); }
inline Floats Above(Floats a, Floats b) { return _mm_cmpgt_ps(a, b); }
inline Ints AsInts(Floats v) { return _mm_castps_si128(v); }
inline Ints Add(Ints a, Ints b) { return _mm_add_epi32(a, b); }
inline Ints Sub(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
inline Ints And(Ints a, Ints b) { return _mm_and_si128(a, b); }
inline Ints Or(Ints a, Ints b) { return _mm_or_si128(a, b); }
inline Ints Equal(Ints a, Ints b) { return _mm_cmpeq_epi32(a, b); }
inline Ints Greater(Ints a, Ints b) { return _mm_cmpgt_epi32(a, b); }
inline uint32_t MoveMask(Ints v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
inline bool Any(Ints v) { return MoveMask(v) != 0; }
// As b ^ (mask & (a ^ b)): a ^ b stays the same over a run of groups, so a
// select costs one and and one xor.
inline Ints Select(Ints mask, Ints a, Ints b) { return _mm_xor_si128(b, _mm_and_si128(mask, _mm_xor_si128(a, b))); }
inline Ints Pack32(Ints a, Ints b) { return _mm_packs_epi32(a, b); }
inline Ints Pack16(Ints a, Ints b) { return _mm_packs_epi16(a, b); }
inline Ints PackedInOrder(Ints v) { return v; }
// Two lanes of x, then two of y, as _mm_shuffle_ps picks them.
template <int Lanes>
Ints Pick(Ints x, Ints y) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), Lanes));
}
// For the twelve corners of four triangles in three registers (a0 b0 c0 a1 |
// b1 c1 a2 b2 | c2 a3 b3 c3), each corner's next one round its triangle.
inline void NextCorners(Ints r0, Ints r1, Ints r2, Ints& n0, Ints& n1, Ints& n2) {
    n0 = Pick<_MM_SHUFFLE(2, 0, 2, 1)>(r0, Pick<_MM_SHUFFLE(0, 0, 0, 0)>(r0, r1));  // b0 c0 a0 b1
    n1 = Pick<_MM_SHUFFLE(2, 0, 2, 0)>(Pick<_MM_SHUFFLE(3, 3, 1, 1)>(r1, r0),
                                       Pick<_MM_SHUFFLE(0, 0, 3, 3)>(r1, r2));      // c1 a1 b2 c2
    n2 = Pick<_MM_SHUFFLE(1, 3, 2, 0)>(Pick<_MM_SHUFFLE(2, 2, 2, 2)>(r1, r2), r2);  // a2 b3 c3 a3
}
#endif

#if SALON_SLICER_LANES
constexpr int kLanes = SALON_SLICER_LANES;
#endif

DistanceRange Distances(const float* f, size_t n, const float nn[3], float offset, float* dist) {
    float least = FLT_MAX, most = -FLT_MAX;
    uint32_t nonFinite = 0;
    size_t i = 0;
#if SALON_SLICER_LANES
    // A register of vertices at a time from three loads of their coordinates
    // (x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3 in each 128-bit half):
    // multiplied by the normal's components in the same rotation, then
    // regrouped into one lane per vertex.
    const Floats wa = Repeat4(nn[0], nn[1], nn[2], nn[0]);
    const Floats wb = Repeat4(nn[1], nn[2], nn[0], nn[1]);
    const Floats wc = Repeat4(nn[2], nn[0], nn[1], nn[2]);
    const Floats off = Broadcast(offset);
    const Ints exponent = BroadcastInt(kExponent);
    Floats low = Broadcast(FLT_MAX), high = Broadcast(-FLT_MAX);
    Ints bad = ZeroInts();
    for (; i + kLanes <= n; i += kLanes) {
        const float* q = f + 3 * i;
        const Floats p0 = Mul(LoadCoords(q, 0), wa);
        const Floats p1 = Mul(LoadCoords(q, 1), wb);
        const Floats p2 = Mul(LoadCoords(q, 2), wc);
        const Floats x = Shuffle<_MM_SHUFFLE(2, 0, 3, 0)>(p0, Shuffle<_MM_SHUFFLE(1, 1, 2, 2)>(p1, p2));
        const Floats y = Shuffle<_MM_SHUFFLE(2, 0, 2, 0)>(Shuffle<_MM_SHUFFLE(0, 0, 1, 1)>(p0, p1),
                                                          Shuffle<_MM_SHUFFLE(2, 2, 3, 3)>(p1, p2));
        const Floats z = Shuffle<_MM_SHUFFLE(2, 0, 2, 0)>(Shuffle<_MM_SHUFFLE(1, 1, 2, 2)>(p0, p1),
                                                          Shuffle<_MM_SHUFFLE(3, 3, 0, 0)>(p2, p2));
        const Floats d = Add(Add(Add(x, y), z), off);
        Store(dist + i, d);
        // As `d < least ? d : least`: a NaN leaves the extremes alone.
        low = Min(d, low);
        high = Max(d, high);
        bad = Or(bad, Equal(And(AsInts(d), exponent), exponent));
    }
    alignas(32) float lanes[2][kLanes];
    Store(lanes[0], low);
    Store(lanes[1], high);
    for (int k = 0; k < kLanes; ++k) {
        least = Least(least, lanes[0][k]);
        most = Most(most, lanes[1][k]);
    }
    nonFinite = MoveMask(bad);
#endif
    // The rest one by one, summed in the same order as the lanes sum.
    for (; i < n; ++i) {
        const float* p = f + 3 * i;
        const float d = nn[0] * p[0] + nn[1] * p[1] + nn[2] * p[2] + offset;
        dist[i] = d;
        least = d < least ? d : least;
        most = d > most ? d : most;
        uint32_t bits;
        __builtin_memcpy(&bits, &d, sizeof bits);
        nonFinite |= uint32_t((bits & kExponent) == kExponent);
    }
    return {least, most, nonFinite == 0};
}

void Sides(const float* dist, size_t n, float eps, uint8_t* sides) {
    size_t i = 0;
#if SALON_SLICER_LANES
    // Four registers of distances at a time, narrowed to bytes. A side is
    // how many of the two bounds its distance reaches: the compares' all-ones
    // lanes (-1 each) subtracted from zero.
    const Floats below = Broadcast(-eps), above = Broadcast(eps);
    auto side = [&](const float* d) {
        const Floats v = Load(d);
        return Sub(ZeroInts(), Add(AsInts(AtLeast(v, below)), AsInts(Above(v, above))));
    };
    for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
        const Ints low = Pack32(side(dist + i), side(dist + i + kLanes));
        const Ints high = Pack32(side(dist + i + 2 * kLanes), side(dist + i + 3 * kLanes));
        StoreInts(sides + i, PackedInOrder(Pack16(low, high)));
    }
#endif
    for (; i < n; ++i) sides[i] = uint8_t((dist[i] >= -eps) + (dist[i] > eps));
}

#if SALON_SLICER_LANES
// A span as the bias that turns a vertex's offset into it into a signed
// number below the biased width exactly when the vertex is in it, and its
// shift, in every lane. No vertex is in an empty span.
struct SpanLanes {
    Ints bias, width, delta;
};
inline SpanLanes LanesOf(const Span& span) {
    return {BroadcastInt(0x80000000u - span.first), BroadcastInt((span.end - span.first) ^ 0x80000000u),
            BroadcastInt(span.delta)};
}
inline Ints In(const SpanLanes& span, Ints r) { return Greater(span.width, Add(r, span.bias)); }
inline bool All(Ints x, Ints y, Ints z) { return MoveMask(And(And(x, y), z)) == kAllLanes; }
// Every corner in span a (given as inA0..2) or in span b.
inline bool InEither(const SpanLanes& b, Ints r0, Ints r1, Ints r2, Ints inA0, Ints inA1, Ints inA2) {
    return All(Or(inA0, In(b, r0)), Or(inA1, In(b, r1)), Or(inA2, In(b, r2)));
}
// The bytes of the lanes not set.
inline uint32_t Outside(Ints x) { return ~MoveMask(x) & kAllLanes; }
#endif

// A group is a register's worth of triangles: a test of its indices against
// the spans' bounds, then each corner's span's shift, with no lookup per
// corner. Most of a mesh whose vertices and triangles run in the same order
// (rows of a grid, rings of a tube) goes this way.
size_t CopySpanGroups(const uint32_t* src, size_t t, size_t count, const Span* spans, const uint32_t* spanOf,
                      uint32_t n, uint32_t* out[2]) {
#if SALON_SLICER_LANES
    constexpr size_t kGroup = 3 * kLanes;
    // The span or two spans of one half the groups are in, looked up again
    // only when a group leaves them. Two where the plane crosses rows of a
    // grid: a row's last run of a side joins the next row's first, so the
    // triangles between two rows take their corners from two runs. Empty
    // at first, so the first group looks its spans up.
    uint32_t half = kOnPlaneSpan;
    uint32_t* o = nullptr;
    SpanLanes a = LanesOf(Span{0, 0, 0, kOnPlaneSpan}), b = a;
    bool two = false;
    for (; t + kGroup <= count; t += kGroup) {
        const uint32_t* g = src + t;
        const Ints r0 = LoadInts(g), r1 = LoadInts(g + kLanes), r2 = LoadInts(g + 2 * kLanes);
        Ints n0, n1, n2;
        NextCorners(r0, r1, r2, n0, n1, n2);
        if (Any(Or(Or(Equal(r0, n0), Equal(r1, n1)), Equal(r2, n2)))) break;
        Ints a0 = In(a, r0), a1 = In(a, r1), a2 = In(a, r2);
        bool fits = two ? InEither(b, r0, r1, r2, a0, a1, a2) : All(a0, a1, a2);
        if (!fits) {
            if (o) out[half] = o;
            o = nullptr;
            if (g[0] >= n) break;
            const Span& first = spans[spanOf[g[0]]];
            half = first.half;
            if (half == kOnPlaneSpan) break;
            a = LanesOf(first);
            a0 = In(a, r0), a1 = In(a, r1), a2 = In(a, r2);
            two = false;
            if (!All(a0, a1, a2)) {
                // The first corner outside the first span names the second.
                const uint32_t m0 = Outside(a0), m1 = Outside(a1), m2 = Outside(a2);
                const int lane = m0   ? __builtin_ctz(m0) / 4
                                 : m1 ? kLanes + __builtin_ctz(m1) / 4
                                      : 2 * kLanes + __builtin_ctz(m2) / 4;
                if (g[lane] >= n) break;
                const Span& second = spans[spanOf[g[lane]]];
                if (second.half != half) break;
                b = LanesOf(second);
                two = true;
                if (!InEither(b, r0, r1, r2, a0, a1, a2)) break;
            }
            o = out[half];
        }
        // Each corner shifted by its own span's shift.
        const Ints s0 = two ? Select(a0, a.delta, b.delta) : a.delta;
        const Ints s1 = two ? Select(a1, a.delta, b.delta) : a.delta;
        const Ints s2 = two ? Select(a2, a.delta, b.delta) : a.delta;
        StoreInts(o, Add(r0, s0));
        StoreInts(o + kLanes, Add(r1, s1));
        StoreInts(o + 2 * kLanes, Add(r2, s2));
        o += kGroup;
    }
    if (o) out[half] = o;
#else
    (void)src, (void)count, (void)spans, (void)spanOf, (void)n, (void)out;
#endif
    return t;
}

}  // namespace

extern const Kernels kKernels;
constinit const Kernels kKernels = {Distances, Sides, CopySpanGroups};

}  // namespace engine::slicer::SALON_SLICER_WIDTH

#undef SALON_SLICER_LANES
