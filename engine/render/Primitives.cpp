#include "engine/render/Primitives.h"

namespace engine {

MeshPtr MakeCubeMesh(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    struct Face {
        Vec3 n, u, v;  // Cross(v, u) = n, so a, a+v, a+u winds clockwise from outside
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    std::vector<uint32_t> tris;
    for (const Face& f : faces) {
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            Vec3 p = f.n + f.u * su[k] + f.v * sv[k];
            m->vertices.push_back(Vec3::Scale(p, size * 0.5f));
            m->normals.push_back(f.n);
            m->uv.push_back({0.5f + 0.5f * su[k], 0.5f + 0.5f * sv[k]});
        }
        // Corners 0,1,2,3 run along u then v: 0 -> 3 -> 2 is clockwise about n.
        for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) tris.push_back(base + i);
    }
    m->SetTriangles(std::move(tris));
    return m;
}

MeshPtr MakeQuadMesh(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float hw = width * 0.5f, hh = height * 0.5f;
    m->vertices = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    m->normals.assign(4, Vec3{0, 0, -1});
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Seen from -z (x to the right, y up): 0 -> 3 -> 2 runs clockwise.
    m->SetTriangles({0, 3, 2, 0, 2, 1});
    return m;
}

}  // namespace engine
