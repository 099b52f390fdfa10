/*
 * Generates simple solids as meshes and hangs them in the scene as coloured parts. The builders
 * append vertices through Push and collect triangle indices without minding which way they wind;
 * each solid then passes through OrientToNormals, which turns its triangles to agree with the
 * stored normals. Correct normals are therefore what a new builder has to supply. Paint and
 * AddPart join a mesh and a material to a game object.
 */
#include "content/salon/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace salon::content {

using engine::Mesh;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Normalizes `n`, so callers may pass any non-zero length, and returns the new vertex's index for
// use in triangles.
uint32_t Push(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n.normalized());
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// The corners must go round the outline in order, either way, because the split runs from `a` to
// `c`.
void Quad(std::vector<uint32_t>& t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
}

}  // namespace

// Needs a normal for every vertex and changes just the index order. For a = (0,0,0), b = (1,0,0),
// c = (0,0,1) the cross product is (0,-1,0); with normals pointing up the dot product is negative,
// so b and c swap. Triangles without area give zero and stay as they are.
void OrientToNormals(Mesh& mesh) {
    for (auto& sub : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vec3& a = mesh.vertices[sub[i]];
            const Vec3& b = mesh.vertices[sub[i + 1]];
            const Vec3& c = mesh.vertices[sub[i + 2]];
            const Vec3 n = mesh.normals[sub[i]] + mesh.normals[sub[i + 1]] + mesh.normals[sub[i + 2]];
            // The cube primitive's front faces satisfy Cross(b - a, c - a) . n > 0.
            if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) < 0) std::swap(sub[i + 1], sub[i + 2]);
        }
    }
    mesh.MarkChanged();
}

// Turns a profile of (radius, height) points round the Y axis. The profile should run from bottom
// to top: an edge going straight up, (0,1), gets the normal (1,0), away from the axis, and the
// caps take the first point as the underside.
MeshPtr MakeLathe(const std::vector<Vec2>& profile, int segments, bool smooth) {
    auto m = std::make_shared<Mesh>();
    m->name = "Lathe";
    segments = std::max(3, segments);
    std::vector<uint32_t> tris;
    const size_t n = profile.size();
    // A single point has no edge to turn, so the mesh comes back empty, and the caps below can
    // rely on a first and a last point.
    if (n < 2) return m;
    // Normals of each profile edge, in the (r, y) plane, pointing outwards.
    auto edgeNormal = [&](size_t i) {
        Vec2 d = profile[i + 1] - profile[i];
        return Vec2{d.y, -d.x}.normalized();
    };
    // Each edge gets its own band of vertices, so inner profile points are stored twice and can
    // carry a different normal on either side.
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 n0 = edgeNormal(i), n1 = n0;
        // When smooth, both bands meeting at a point average the same two edge normals and so
        // agree there. The two ends of the profile have one edge each and keep its normal.
        if (smooth) {
            if (i > 0) n0 = (n0 + edgeNormal(i - 1)).normalized();
            if (i + 2 < n) n1 = (n1 + edgeNormal(i + 1)).normalized();
        }
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cs = std::cos(a), sn = std::sin(a);
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            Push(*m, {profile[i].x * cs, profile[i].y, profile[i].x * sn}, {n0.x * cs, n0.y, n0.x * sn},
                 {u, static_cast<float>(i) / static_cast<float>(n - 1)});
            Push(*m, {profile[i + 1].x * cs, profile[i + 1].y, profile[i + 1].x * sn}, {n1.x * cs, n1.y, n1.x * sn},
                 {u, static_cast<float>(i + 1) / static_cast<float>(n - 1)});
        }
        // Lower and upper vertices alternate within a band. With base 0 and s = 1 the corners are
        // 2, 3, 5 and 4, which goes round the quad in order.
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + 2 * s, b = a + 1, c = a + 3, d = a + 2;
            Quad(tris, a, b, c, d);
        }
    }
    // Caps where the profile ends off the axis.
    auto cap = [&](const Vec2& p, float ny) {
        // An end on the axis leaves no hole to close.
        if (p.x <= 1e-5f) return;
        // The cap has vertices of its own, since sharing the side's would bend the light at the
        // rim. The ring's first index is read after the centre is pushed.
        const uint32_t centre = Push(*m, {0, p.y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        const uint32_t ring = static_cast<uint32_t>(m->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Push(*m, {p.x * std::cos(a), p.y, p.x * std::sin(a)}, {0, ny, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) tris.insert(tris.end(), {centre, ring + s, ring + s + 1});
    };
    cap(profile.front(), -1.0f);
    cap(profile.back(), 1.0f);
    m->SetTriangles(std::move(tris));
    OrientToNormals(*m);
    return m;
}

// Centred on the origin. A radius of 0 at one end makes a cone, as the lathe then leaves out that
// cap.
MeshPtr MakeCylinder(float radiusBottom, float radiusTop, float height, int segments) {
    const float h = height * 0.5f;
    // Flat-shaded rims: the side and the caps keep separate normals.
    auto m = MakeLathe({{radiusBottom, -h}, {radiusTop, h}}, segments, false);
    m->name = "Cylinder";
    return m;
}

MeshPtr MakeSphere(float radius, int rings, int segments) {
    rings = std::max(3, rings);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Angles run from -90 to 90 degrees, so the profile climbs from the lower pole to the
        // upper one.
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is not exactly zero. Setting it makes all vertices of a
    // pole ring coincide.
    profile.front().x = 0;
    profile.back().x = 0;
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    // Smooth normals of a sphere are simply the directions from the centre.
    std::vector<uint32_t> tris;
    for (int i = 0; i <= rings; ++i) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 p{profile[static_cast<size_t>(i)].x * std::cos(a), profile[static_cast<size_t>(i)].y,
                   profile[static_cast<size_t>(i)].x * std::sin(a)};
            // The position doubles as the normal, which Push brings to unit length, so the radius
            // must not be zero.
            Push(*m, p, p, {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i) / rings});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    // Next to a pole one triangle of each quad has no area, because two of its corners coincide.
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(s);
            Quad(tris, a, a + 1, a + 1 + row, a + row);
        }
    m->SetTriangles(std::move(tris));
    OrientToNormals(*m);
    return m;
}

// Lies flat around the Y axis: `major` reaches from the axis to the middle of the tube, `minor` is
// the tube's own radius. With 2 and 0.5 the ring spans 1.5 to 2.5 from the axis.
MeshPtr MakeTorus(float major, float minor, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "Torus";
    std::vector<uint32_t> tris;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 centre{major * std::cos(a), 0, major * std::sin(a)};
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= sides; ++j) {
            const float b = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
            const Vec3 n = out * std::cos(b) + Vec3{0, std::sin(b), 0};
            Push(*m, centre + n * minor, n, {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            Quad(tris, a, a + 1, a + 1 + row, a + row);
        }
    m->SetTriangles(std::move(tris));
    OrientToNormals(*m);
    return m;
}

// Just the four upright edges are rounded; the rims of top and bottom stay sharp. `cornerSegments`
// is used as a divisor and must be at least 1.
MeshPtr MakeRoundedBox(const Vec3& size, float radius, int cornerSegments) {
    // The outline in XZ: a rectangle whose corners are quarter circles.
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, hy = size.y * 0.5f;
    // A larger radius would push the corner centres past each other. For a 2 by 1 base, 0.8
    // becomes 0.5 and the short ends turn into half circles.
    radius = std::clamp(radius, 0.0f, std::min(hx, hz));
    std::vector<Vec2> outline;
    const Vec2 centres[4] = {{hx - radius, hz - radius},
                             {-(hx - radius), hz - radius},
                             {-(hx - radius), -(hz - radius)},
                             {hx - radius, -(hz - radius)}};
    // Corner c sweeps from c * 90 degrees to the next quarter, in the order of `centres`. Both
    // ends are included, so the step from one corner's last point to the next one's first is the
    // straight side.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= cornerSegments; ++s) {
            const float a = kPi * 0.5f * (static_cast<float>(c) + static_cast<float>(s) / cornerSegments);
            outline.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    auto m = std::make_shared<Mesh>();
    m->name = "RoundedBox";
    std::vector<uint32_t> tris;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % n];
        const Vec2 d = (q - p).normalized();
        // The outline runs from +X toward +Z, so turning its direction this way points outwards:
        // along the +X side d is (0,1) and the normal (1,0,0).
        const Vec3 nrm{d.y, 0, -d.x};
        const uint32_t a = Push(*m, {p.x, -hy, p.y}, nrm, {0, 0});
        const uint32_t b = Push(*m, {q.x, -hy, q.y}, nrm, {1, 0});
        const uint32_t c = Push(*m, {q.x, hy, q.y}, nrm, {1, 1});
        const uint32_t e = Push(*m, {p.x, hy, p.y}, nrm, {0, 1});
        Quad(tris, a, b, c, e);
    }
    // A fan from the middle covers the whole face because the outline is convex.
    for (float y : {-hy, hy}) {
        const Vec3 nrm{0, y > 0 ? 1.0f : -1.0f, 0};
        const uint32_t centre = Push(*m, {0, y, 0}, nrm, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m->vertices.size());
        for (const Vec2& p : outline) Push(*m, {p.x, y, p.y}, nrm, {0.5f + p.x / size.x, 0.5f + p.y / size.z});
        for (size_t i = 0; i < n; ++i)
            tris.insert(tris.end(),
                        {centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % n)});
    }
    m->SetTriangles(std::move(tris));
    OrientToNormals(*m);
    return m;
}

// The back edge lies at z = 0 and the tip at z = `length`. Corners 0 to 2 form the upper face, 3
// to 5 the lower one.
MeshPtr MakeBlade(float length, float widthBase, float thickness) {
    auto m = std::make_shared<Mesh>();
    m->name = "Blade";
    std::vector<uint32_t> tris;
    const float w = widthBase * 0.5f, t = thickness * 0.5f;
    // A wedge: a flat back edge and a sharp edge meeting at the tip.
    const Vec3 p[6] = {{-w, t, 0}, {w, t, 0}, {0, t, length}, {-w, -t, 0}, {w, -t, 0}, {0, -t, length}};
    // Every triangle gets three vertices of its own, so each face keeps a flat normal.
    auto tri = [&](int a, int b, int c) {
        const Vec3 n = Vec3::Cross(p[b] - p[a], p[c] - p[a]).normalized();
        tris.push_back(Push(*m, p[a], n, {0, 0}));
        tris.push_back(Push(*m, p[b], n, {1, 0}));
        tris.push_back(Push(*m, p[c], n, {0.5f, 1}));
    };
    tri(0, 2, 1);
    tri(3, 4, 5);
    tri(0, 1, 4);
    tri(0, 4, 3);
    tri(1, 2, 5);
    tri(1, 5, 4);
    tri(2, 0, 3);
    tri(2, 3, 5);
    // Face normals from the centre outwards, whichever way the corners ran.
    const Vec3 centre{0, 0, length / 3.0f};
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vec3 mid = (m->vertices[tris[i]] + m->vertices[tris[i + 1]] + m->vertices[tris[i + 2]]) * (1.0f / 3.0f);
        for (int k = 0; k < 3; ++k) {
            Vec3& n = m->normals[tris[i + static_cast<size_t>(k)]];
            if (Vec3::Dot(n, mid - centre) < 0) n = n * -1.0f;
        }
    }
    m->SetTriangles(std::move(tris));
    // Has to come after the normals were turned outwards, since it orders the triangles by them.
    OrientToNormals(*m);
    return m;
}

// Each call makes a separate material. Parts meant to change colour together must be given the
// same pointer.
engine::MaterialPtr Paint(std::string name, engine::Color color, engine::ShadingKind shading) {
    return std::make_shared<engine::Material>(std::move(name), shading, color);
}

// Position, angles and scale are relative to `parent`. Scale lets one mesh serve parts of many
// sizes.
engine::GameObject* AddPart(engine::Engine& engine, engine::Transform* parent, std::string name, MeshPtr mesh,
                            engine::MaterialPtr material, const Vec3& position, const Vec3& euler, const Vec3& scale) {
    engine::GameObject* o = engine.CreateObject(std::move(name), parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

// Built on the first call and then shared by every caller, so it must not be edited: a change
// would show on each part that uses it.
const MeshPtr& UnitCube() {
    static const MeshPtr cube = engine::MakeCubeMesh();
    return cube;
}

}  // namespace salon::content
