/*
 * Makes round-ended tubes and ellipsoids, and merges such parts into one mesh that can be warped
 * before it is handed out. Sculpture::Add appends to a single growing mesh, Bend acts on what has
 * been gathered by then, and Finish returns a copy. The order of each triangle's corners is left
 * loose while building, since OrientToNormals settles it from the normals at the end.
 */
#include "content/salon/Sculpt.h"

#include <algorithm>
#include <cmath>

#include "content/salon/Shapes.h"

namespace salon::content {

using engine::Mesh;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Any unit vector square to `t`.
Vec3 Perpendicular(const Vec3& t) {
    // The cross product shrinks to nothing when its two vectors line up, so a `t` within about 26
    // degrees of vertical is crossed with right instead of up.
    const Vec3 a = std::fabs(t.y) < 0.9f ? Vec3::up() : Vec3::right();
    return Vec3::Cross(t, a).normalized();
}

}  // namespace

MeshPtr Tube(const std::vector<Vec3>& spine, const std::vector<float>& radii, int sides, int capRings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Tube";
    const size_t n = spine.size();
    // Too short or mismatched input gives an empty mesh, not a null pointer.
    if (n < 2 || radii.size() != n) return m;
    sides = std::max(3, sides);
    capRings = std::max(1, capRings);
    std::vector<Vec3> tangent(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the previous point to the next, end points that of
        // their one segment. If those points coincide, forward stands in.
        const Vec3 d = spine[std::min(i + 1, n - 1)] - spine[i == 0 ? 0 : i - 1];
        tangent[i] = d.sqrMagnitude() > 1e-12f ? d.normalized() : Vec3::forward();
    }
    // Frames carried along the spine without twisting.
    std::vector<Vec3> normal(n), binormal(n);
    normal[0] = Perpendicular(tangent[0]);
    for (size_t i = 1; i < n; ++i) {
        // Removes the part of the last normal that lies along the new tangent. When nothing is
        // left, because the spine turned straight into the old normal, a fresh one is picked.
        Vec3 nn = normal[i - 1] - tangent[i] * Vec3::Dot(normal[i - 1], tangent[i]);
        normal[i] = nn.sqrMagnitude() > 1e-10f ? nn.normalized() : Perpendicular(tangent[i]);
    }
    for (size_t i = 0; i < n; ++i) binormal[i] = Vec3::Cross(tangent[i], normal[i]);

    // Rings: the start cap's, the spine's, the end cap's, each with a centre,
    // a radius, its frame and how much its normals lean along the tangent.
    struct Ring {
        Vec3 c, t, nrm, bin;
        float r, lean;  // lean: sin of the angle the normal tips toward t
    };
    std::vector<Ring> rings;
    // The start cap runs from its tip inward: with capRings 3, phi is 90, 60 and 30 degrees, so a
    // radius of 1 gives rings of about 0, 0.5 and 0.87. The end cap runs the other way, which
    // keeps all rings in order along the tube.
    for (int k = capRings; k >= 1; --k) {
        const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
        rings.push_back({spine[0] - tangent[0] * (radii[0] * std::sin(phi)), tangent[0], normal[0], binormal[0],
                         radii[0] * std::cos(phi), -std::sin(phi)});
    }
    for (size_t i = 0; i < n; ++i) rings.push_back({spine[i], tangent[i], normal[i], binormal[i], radii[i], 0.0f});
    for (int k = 1; k <= capRings; ++k) {
        const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
        rings.push_back({spine[n - 1] + tangent[n - 1] * (radii[n - 1] * std::sin(phi)), tangent[n - 1],
                         normal[n - 1], binormal[n - 1], radii[n - 1] * std::cos(phi), std::sin(phi)});
    }
    // One vertex more than `sides`: the first and last share a position but carry u 0 and 1, so
    // the texture closes cleanly.
    const int row = sides + 1;
    for (size_t ri = 0; ri < rings.size(); ++ri) {
        const Ring& g = rings[ri];
        const float v = static_cast<float>(ri) / static_cast<float>(rings.size() - 1);
        for (int s = 0; s <= sides; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vec3 radial = g.nrm * std::cos(a) + g.bin * std::sin(a);
            const float c = std::sqrt(std::max(0.0f, 1.0f - g.lean * g.lean));
            m->vertices.push_back(g.c + radial * g.r);
            m->normals.push_back((radial * c + g.t * g.lean).normalized());
            m->uv.push_back({static_cast<float>(s) / static_cast<float>(sides), v});
        }
    }
    std::vector<uint32_t> tris;
    for (size_t ri = 0; ri + 1 < rings.size(); ++ri)
        for (int s = 0; s < sides; ++s) {
            const uint32_t a = static_cast<uint32_t>(ri * row + s);
            tris.insert(tris.end(), {a, a + 1, a + 1 + row, a, a + 1 + row, a + row});
        }
    // The poles close the ends.
    auto pole = [&](const Vec3& at, const Vec3& nrm, uint32_t ring, bool start) {
        const uint32_t p = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back(at);
        m->normals.push_back(nrm);
        m->uv.push_back({0.5f, start ? 0.0f : 1.0f});
        for (int s = 0; s < sides; ++s) tris.insert(tris.end(), {p, ring + s, ring + s + 1});
    };
    pole(spine[0] - tangent[0] * radii[0], tangent[0] * -1.0f, 0, true);
    pole(spine[n - 1] + tangent[n - 1] * radii[n - 1], tangent[n - 1],
         static_cast<uint32_t>((rings.size() - 1) * row), false);
    m->SetTriangles(std::move(tris));
    OrientToNormals(*m);
    return m;
}

// Half-axes must not be zero, as the normals are divided by them. With 2, 1, 1 a normal of (0.71,
// 0.71, 0) becomes (0.45, 0.89, 0), tipped toward the shorter axis.
MeshPtr Ellipsoid(const Vec3& radii, int rings, int segments) {
    MeshPtr unit = MakeSphere(1.0f, rings, segments);
    for (Vec3& p : unit->vertices) p = {p.x * radii.x, p.y * radii.y, p.z * radii.z};
    // Normals of a stretched sphere: scaled by the inverse half-axes.
    for (Vec3& nn : unit->normals) nn = Vec3{nn.x / radii.x, nn.y / radii.y, nn.z / radii.z}.normalized();
    unit->name = "Ellipsoid";
    unit->MarkChanged();
    return unit;
}

void Sculpture::Add(const Mesh& part, const engine::Mat4& place, engine::Color tint) {
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    // Normals go through the inverse transpose, which keeps them square to
    // a surface that was scaled unevenly.
    const engine::Mat4 normalPlace = place.inverse().transposed();
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        mesh_.vertices.push_back(place.MultiplyPoint3x4(part.vertices[i]));
        // Absent normals, uvs or colours are filled in, so these arrays stay as long as the vertex
        // list.
        const Vec3 nn = i < part.normals.size() ? part.normals[i] : Vec3::up();
        mesh_.normals.push_back(normalPlace.MultiplyVector(nn).normalized());
        mesh_.uv.push_back(i < part.uv.size() ? part.uv[i] : Vec2{});
        mesh_.colors.push_back(i < part.colors.size() ? part.colors[i] * tint : tint);
    }
    // All of the part's submeshes go into the first one. With 50 vertices already gathered, index
    // 3 becomes 53.
    std::vector<uint32_t>& tris = mesh_.subMeshes[0];
    for (const auto& sub : part.subMeshes)
        for (uint32_t idx : sub) tris.push_back(base + idx);
}

void Sculpture::Add(const MeshPtr& part, const Vec3& at, const engine::Quat& turn, const Vec3& scale,
                    engine::Color tint) {
    if (part) Add(*part, engine::Mat4::TRS(at, turn, scale), tint);
}

// `warp` runs three times per vertex, twice at points just beside it, so it must be defined around
// the shape and give the same answer for the same point.
void Sculpture::Bend(const std::function<Vec3(const Vec3&)>& warp) {
    constexpr float h = 1e-3f;
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
        const Vec3 p = mesh_.vertices[i];
        const Vec3 q = warp(p);
        // The normal moves as a small disc square to it moves.
        const Vec3 nn = mesh_.normals[i];
        const Vec3 u = Perpendicular(nn), w = Vec3::Cross(nn, u);
        const Vec3 du = warp(p + u * h) - q, dw = warp(p + w * h) - q;
        Vec3 bent = Vec3::Cross(du, dw);
        if (Vec3::Dot(bent, nn) < 0) bent = bent * -1.0f;
        // An unmoved surface gives a cross product of length h * h = 1e-6, squared 1e-12. The
        // limit of 1e-14 is met when the area there shrinks to a tenth, and the old normal then
        // stays.
        mesh_.normals[i] = bent.sqrMagnitude() > 1e-14f ? bent.normalized() : nn;
        mesh_.vertices[i] = q;
    }
}

// Since the result is a copy, the sculpture keeps its parts. Mirrored placements or warps may have
// turned triangles over, so they are put right here.
MeshPtr Sculpture::Finish(std::string name) {
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = std::move(name);
    OrientToNormals(*m);
    return m;
}

}  // namespace salon::content
