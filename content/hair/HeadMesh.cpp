#include "content/hair/HeadMesh.h"

#include <cmath>
#include <vector>

namespace salon::content {

using engine::Color;
using engine::Vec3;

namespace {

class Builder {
public:
    explicit Builder(engine::Mesh& m) : m_(m) {
        for (int s = 0; s < 5; ++s) m_.blendShapes.push_back({kFaceShapeNames[s], {}, {}});
    }

    uint32_t Vertex(const Vec3& p, const Color& c) {
        m_.vertices.push_back(p);
        m_.colors.push_back(c);
        for (auto& s : m_.blendShapes) s.deltaVertices.push_back({});
        return static_cast<uint32_t>(m_.vertices.size() - 1);
    }
    // Adds a triangle whose front faces `outward` (front faces wind clockwise,
    // so Cross(b - a, c - a) points out of the front).
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
        const auto& v = m_.vertices;
        if (Vec3::Dot(Vec3::Cross(v[b] - v[a], v[c] - v[a]), outward) < 0) std::swap(b, c);
        tris_.insert(tris_.end(), {a, b, c});
    }
    void Delta(int shape, uint32_t vertex, const Vec3& d) {
        m_.blendShapes[static_cast<size_t>(shape)].deltaVertices[vertex] += d;
    }

    // A flat patch of `cols` x `rows` quads laid on the sphere of radius r
    // around the direction `centre`, spanning `w` by `h`, lifted slightly so it
    // draws over the skin. Returns the vertex indices row by row.
    std::vector<uint32_t> Patch(float r, const Vec3& centre, float w, float h, int cols, int rows, const Color& c,
                                float lift) {
        Vec3 n = centre.normalized();
        Vec3 right = Vec3::Cross(Vec3::up(), n).normalized();
        if (right.sqrMagnitude() < 0.5f) right = Vec3::right();
        Vec3 up = Vec3::Cross(n, right).normalized();
        std::vector<uint32_t> ids;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                float u = (static_cast<float>(i) / static_cast<float>(cols) - 0.5f) * w;
                float v = (static_cast<float>(j) / static_cast<float>(rows) - 0.5f) * h;
                Vec3 p = (n * r + right * u + up * v).normalized() * (r + lift);
                ids.push_back(Vertex(p, c));
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                uint32_t a = ids[static_cast<size_t>(j * (cols + 1) + i)], b = a + 1;
                uint32_t d = ids[static_cast<size_t>((j + 1) * (cols + 1) + i)], e = d + 1;
                Tri(a, d, e, n);
                Tri(a, e, b, n);
            }
        return ids;
    }

    void Finish() {
        m_.SetTriangles(std::move(tris_));
        m_.RecalculateNormals();
    }

private:
    engine::Mesh& m_;
    std::vector<uint32_t> tris_;
};

}  // namespace

engine::MeshPtr BuildHeadMesh(const HeadLook& look) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CustomerHead";
    Builder b(*mesh);
    const float r = look.radius;

    // Skin: a latitude-longitude sphere, slightly taller than wide.
    const int lat = 16, lon = 24;
    std::vector<uint32_t> ring;
    for (int i = 0; i <= lat; ++i) {
        float th = engine::kPi * static_cast<float>(i) / lat;
        for (int j = 0; j <= lon; ++j) {
            float ph = 2.0f * engine::kPi * static_cast<float>(j) / lon;
            Vec3 p{r * std::sin(th) * std::sin(ph), r * 1.12f * std::cos(th), r * std::sin(th) * std::cos(ph)};
            ring.push_back(b.Vertex(p, look.skin));
        }
    }
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            uint32_t a = ring[static_cast<size_t>(i * (lon + 1) + j)], c = a + 1;
            uint32_t d = ring[static_cast<size_t>((i + 1) * (lon + 1) + j)], e = d + 1;
            const auto& v = mesh->vertices;
            Vec3 out = (v[a] + v[c] + v[d] + v[e]) * 0.25f;
            if (i > 0) b.Tri(a, d, c, out);
            if (i < lat - 1) b.Tri(c, d, e, out);
        }

    // Eyes, pupils, lids and brows, left (-x) and right (+x).
    const float eyeW = 0.28f * r, eyeH = 0.16f * r;
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0f : 1.0f;
        Vec3 dir{sx * 0.36f, 0.22f, 0.9f};
        b.Patch(r, dir, eyeW, eyeH, 1, 1, Color::white(), 0.002f * r);
        auto pupil = b.Patch(r, dir, eyeH * 0.8f, eyeH * 0.8f, 1, 1, look.eyes, 0.01f * r);
        for (uint32_t id : pupil) b.Delta(4, id, {eyeW * 0.35f, 0, 0});  // glance to the side

        // The lid rests folded above the eye and slides down over it; its
        // lower edge carries the motion, the upper edge stays put.
        Vec3 lidDir = dir + Vec3{0, eyeH / r * 0.9f, 0};
        auto lid =
            b.Patch(r, lidDir, eyeW * 1.15f, eyeH * 0.2f, 2, 1, look.skin * Color{0.95f, 0.9f, 0.9f, 1}, 0.03f * r);
        for (size_t k = 0; k < 3; ++k) {
            Vec3 down{0, -eyeH * 1.05f, 0.01f * r};
            b.Delta(1, lid[k], down);                 // both eyes
            if (side == 0) b.Delta(3, lid[k], down);  // the wink closes the left one
            b.Delta(2, lid[k], down * 0.45f);         // pain squints
        }

        Vec3 browDir = dir + Vec3{0, 0.24f, 0.02f};
        auto brow = b.Patch(r, browDir, eyeW * 1.2f, eyeH * 0.25f, 2, 1, look.brows, 0.02f * r);
        // Pain draws the inner ends of the brows down and together.
        for (size_t k = 0; k < brow.size(); ++k) {
            int col = static_cast<int>(k % 3);
            bool inner = (side == 0) ? col == 2 : col == 0;
            if (inner) b.Delta(2, brow[k], {-sx * 0.03f * r, -0.07f * r, 0});
            b.Delta(0, brow[k], {0, 0.02f * r, 0});
        }
    }

    // Mouth: a strip of lips whose corners rise for a smile and fall and
    // pinch for pain; a wink pulls one corner up.
    auto mouth = b.Patch(r, {0, -0.38f, 0.92f}, 0.42f * r, 0.07f * r, 4, 1, look.lips, 0.01f * r);
    for (size_t k = 0; k < mouth.size(); ++k) {
        int col = static_cast<int>(k % 5);
        float t = static_cast<float>(col - 2) / 2.0f;  // -1 left corner .. 1 right corner
        float corner = t * t;
        b.Delta(0, mouth[k], {t * 0.05f * r, corner * 0.12f * r, 0});
        b.Delta(2, mouth[k], {-t * 0.06f * r, -corner * 0.08f * r, 0});
        if (t < 0) b.Delta(3, mouth[k], {0, corner * 0.08f * r, 0});
    }

    b.Finish();
    return mesh;
}

}  // namespace salon::content
