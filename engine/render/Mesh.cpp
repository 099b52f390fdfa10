/*
 * Edits a mesh's index lists and derives bounds and normals from its vertices. The methods that
 * alter the mesh end with MarkChanged, while bounds() walks all vertices on each call.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::SetTriangles(std::vector<uint32_t> tris, int subMesh) {
    if (subMesh < 0) return;
    // Setting sub-mesh 3 on a mesh with one creates 1 and 2 as empty lists.
    if (static_cast<size_t>(subMesh) >= subMeshes.size()) subMeshes.resize(subMesh + 1);
    subMeshes[subMesh] = std::move(tris);
    MarkChanged();
}

size_t Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size();
    return n;
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds WorldBounds(const Bounds& local, const Mat4& m) {
    Vec3 lo = local.min(), hi = local.max();
    Bounds out{m.MultiplyPoint3x4(lo), {}};
    // The bits of i choose each corner: 5 takes hi.x, lo.y, hi.z. Corner 0 seeds the box, and all
    // eight count because a rotation can make any of them outermost.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return out;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (const auto& sub : subMeshes) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // The cross product is left at twice the triangle's area, so larger triangles weigh
            // more in a shared vertex's normal.
            Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vec3& n : normals) n = n.normalized();
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // One empty sub-mesh remains, so index 0 stays valid.
    subMeshes.assign(1, {});
    blendShapes.clear();
    MarkChanged();
}

}  // namespace engine
