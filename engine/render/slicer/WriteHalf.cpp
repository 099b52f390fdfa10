#include "engine/render/slicer/WriteHalf.h"

#include <algorithm>

namespace engine::slicer {
namespace {

Vec3 LerpNormal(const Vec3& a, const Vec3& b, float t) {
    Vec3 n = a + (b - a) * t;
    float m = n.magnitude();
    // Opposite normals cancel out; keep the one the point starts from.
    return m > 1e-12f ? n * (1.0f / m) : a;
}

template <typename T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Writes the kept vertices' values from `o` on: runs as block copies, or one
// by one where the runs are short. Returns the end of what it wrote.
template <typename T>
T* PutKept(T* o, const T* src, const HalfBuild& h) {
    if (h.runs.size() * 8 > h.kept) {
        for (const auto& [first, count] : h.runs) {
            for (uint32_t j = 0; j < count; ++j) *o++ = src[first + j];
        }
        return o;
    }
    for (const auto& [first, count] : h.runs) o = std::copy_n(src + first, count, o);
    return o;
}

// One attribute stream's values at the cut vertices, interpolated once for
// both halves and their caps.
template <typename T, typename Interp>
void AtCuts(std::vector<T>& out, const std::vector<T>& in, const std::vector<CutVertex>& cuts, Interp interp) {
    out.resize(cuts.size());
    for (size_t k = 0; k < cuts.size(); ++k) {
        const VertexSource& c = cuts[k].src;
        out[k] = interp(in[c.a], in[c.b], c.t);
    }
}

// Sizes `out` and fills an attribute stream of a half: kept vertices, then
// the extras (plane and cut vertices), then the cap vertices. A cut vertex
// takes its value from `atCuts` where given. With capsFollow false the cap
// vertices' slots are left for the caller to fill. Returns where the cap
// vertices' slots start.
template <typename T, typename Interp>
T* FillStream(std::vector<T>& out, const std::vector<T>& in, const HalfBuild& h, const std::vector<VertexSource>& caps,
              Interp interp, const T* atCuts, bool capsFollow = true) {
    const T* src = in.data();
    const size_t total = h.kept + h.extra.size() + caps.size();
    out.clear();
    T* o;
    // Wide values (colours) in long runs are appended a run at a time, which
    // writes each value once; narrower ones are copied faster as blocks into
    // a stream sized first, as appending copies them one by one.
    if (sizeof(T) >= 16 && h.runs.size() * 8 <= h.kept) {
        out.reserve(total);
        for (const auto& [first, count] : h.runs) out.insert(out.end(), src + first, src + first + count);
        out.resize(total);
        o = out.data() + h.kept;
    } else {
        out.resize(total);
        o = PutKept(out.data(), src, h);
    }
    auto value = [&](const VertexSource& s) {
        if (s.a == s.b) return src[s.a];
        return atCuts ? atCuts[s.cut] : interp(src[s.a], src[s.b], s.t);
    };
    if (atCuts && h.onlyCuts) {
        o = std::copy_n(atCuts, h.extra.size(), o);
    } else {
        for (const VertexSource& x : h.extra) *o++ = value(x);
    }
    if (capsFollow) {
        for (const VertexSource& x : caps) *o++ = value(x);
    }
    return o;
}

constexpr auto kLerp = [](const auto& a, const auto& b, float t) { return LerpValue(a, b, t); };

}  // namespace

void InterpolateAtCuts(const Mesh& in, const Streams& streams, const std::vector<CutVertex>& cuts, CutAttributes& out) {
    if (streams.normals) AtCuts(out.normals, in.normals, cuts, LerpNormal);
    if (streams.uv) AtCuts(out.uv, in.uv, cuts, kLerp);
    if (streams.colors) AtCuts(out.colors, in.colors, cuts, kLerp);
}

void WriteHalf(const Mesh& in, const HalfBuild& h, const CutAttributes& atCuts, const Cap& cap, const CapFrame& frame,
               bool lower, int subMeshCount, int capSubMesh, const Streams& streams, Mesh& out) {
    out.name = in.name;
    size_t g = h.kept, e = h.extra.size();
    size_t surface = g + e;
    const std::vector<VertexSource>& reps = cap.vertices;

    out.vertices.clear();
    out.vertices.resize(surface + reps.size());
    {
        Vec3* o = PutKept(out.vertices.data(), in.vertices.data(), h);
        for (const VertexSource& x : h.extra) *o++ = x.p;
        for (const VertexSource& x : reps) *o++ = x.p;
    }

    if (streams.normals) {
        Vec3* o = FillStream(out.normals, in.normals, h, reps, LerpNormal, atCuts.normals.data(), false);
        std::fill_n(o, reps.size(), lower ? frame.n : -frame.n);
    }
    if (streams.uv) {
        Vec2* o = FillStream(out.uv, in.uv, h, reps, kLerp, atCuts.uv.data(), false);
        // Mirrored on the upper cap so its texture reads the same way round
        // seen from the front.
        const float flip = lower ? 1.0f : -1.0f;
        const Vec3 e1 = frame.e1 * flip, e2 = frame.e2;
        for (const VertexSource& x : reps) *o++ = {Vec3::Dot(x.p, e1), Vec3::Dot(x.p, e2)};
    }
    if (streams.colors) {
        FillStream(out.colors, in.colors, h, reps, kLerp, atCuts.colors.data());
    }
    out.blendShapes.clear();
    for (const BlendShape& shape : in.blendShapes) {
        if (shape.deltaVertices.size() != in.vertices.size()) continue;
        BlendShape& o = out.blendShapes.emplace_back();
        o.name = shape.name;
        FillStream(o.deltaVertices, shape.deltaVertices, h, reps, kLerp, static_cast<const Vec3*>(nullptr));
        if (shape.deltaNormals.size() == in.vertices.size()) {
            // A flat cap does not bend with the surface's shading: its slots
            // keep the zero they were sized with.
            FillStream(o.deltaNormals, shape.deltaNormals, h, reps, kLerp, static_cast<const Vec3*>(nullptr), false);
        }
    }

    int outSubMeshes = std::max(subMeshCount, capSubMesh + 1);
    if (static_cast<int>(out.subMeshes.size()) != outSubMeshes) {
        std::vector<std::vector<uint32_t>> lists(outSubMeshes);
        out.subMeshes.swap(lists);
    }
    for (int k = 0; k < outSubMeshes; ++k) {
        std::vector<uint32_t>& list = out.subMeshes[k];
        list.clear();
        size_t extraIndices = k == capSubMesh ? cap.triangles.size() : 0;
        if (k < subMeshCount) {
            list.reserve(h.indices[k].size + extraIndices);
            list.assign(h.indices[k].begin(), h.indices[k].end());
        } else {
            list.reserve(extraIndices);
        }
        if (k == capSubMesh) {
            uint32_t base = static_cast<uint32_t>(surface);
            size_t at = list.size();
            list.resize(at + cap.triangles.size());
            uint32_t* o = list.data() + at;
            for (size_t t = 0; t + 2 < cap.triangles.size(); t += 3, o += 3) {
                uint32_t a = base + cap.triangles[t], b = base + cap.triangles[t + 1], c = base + cap.triangles[t + 2];
                o[0] = a;
                o[1] = lower ? b : c;
                o[2] = lower ? c : b;
            }
        }
    }
    out.MarkChanged();
}

}  // namespace engine::slicer
