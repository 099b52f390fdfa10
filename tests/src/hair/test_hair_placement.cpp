// Where the generated hair sits on the modelled head: every root on the
// skull, no strand through the head, and the face clear of hair from the
// front and from either side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/hair/HairStyleGenerator.h"
#include "content/hair/HeadMesh.h"
#include "engine/render/MeshFilter.h"
#include "src/hair/HairStyle.h"
#include "tests/support/GameFixture.h"

namespace salon {
namespace {

using engine::Vec3;

constexpr float kRadius = 0.11f;

// The nearest crossing of the ray with the mesh's triangles, either face.
std::optional<float> FirstHit(const engine::Mesh& m, const Vec3& from, const Vec3& dir) {
    std::optional<float> best;
    const auto tris = m.triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3 a = m.vertices[tris[i]], b = m.vertices[tris[i + 1]], c = m.vertices[tris[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a, p = Vec3::Cross(dir, e2);
        const float det = Vec3::Dot(e1, p);
        if (std::fabs(det) < 1e-12f) continue;
        const Vec3 s = from - a;
        const float u = Vec3::Dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        const Vec3 q = Vec3::Cross(s, e1);
        const float v = Vec3::Dot(dir, q) / det;
        if (v < 0 || u + v > 1) continue;
        const float t = Vec3::Dot(e2, q) / det;
        if (t > 1e-5f && (!best || t < *best)) best = t;
    }
    return best;
}

class HairPlacement : public testing::GameFixture {
protected:
    // A standard style built on a head at the origin, as the salon's
    // customers grow it (a quarter of the modelled strands).
    engine::GameObject* Grow(content::HairStyleRecipe r) {
        engine::GameObject* head = engine.CreateObject("Head");
        r.strands = std::max(200, r.strands / 4);
        content::BuiltHairStyle built = content::BuildHairStyle(engine, head->transform(), r,
                                                                content::HairMaterials::Default(), kRadius);
        return built.root;
    }
    // Every hair piece's mesh under the style (not the merged copies of the
    // strands, the scalp or the shaving patches), in head space.
    struct Piece {
        std::string name;
        Vec3 pivot;
        std::vector<Vec3> points;
    };
    static std::vector<Piece> Pieces(engine::GameObject& root) {
        std::vector<Piece> out;
        for (engine::MeshFilter* mf : root.GetComponentsInChildren<engine::MeshFilter>(true)) {
            const std::string& name = mf->gameObject().name();
            if (name != "Strand" && name != "Styled" && name != "Fuzz" && name != "Sideburn" && name != "Clipper")
                continue;
            Piece p{name, mf->transform().position(), {}};
            for (const Vec3& v : mf->sharedMesh()->vertices) p.points.push_back(mf->transform().TransformPoint(v));
            out.push_back(std::move(p));
        }
        return out;
    }
};

TEST_F(HairPlacement, RootsSitOnTheSkullAndNoStrandPassesThroughTheHead) {
    const engine::MeshPtr head = content::BuildHeadMesh();
    for (const content::HairStyleRecipe& r : content::StandardHairStyles()) {
        SCOPED_TRACE(r.name);
        engine::GameObject* root = Grow(r);
        size_t roots = 0, inside = 0, points = 0;
        for (const Piece& p : Pieces(*root)) {
            const std::optional<float> skull = FirstHit(*head, {}, p.pivot.normalized());
            ASSERT_TRUE(skull.has_value());
            // On the surface: not sunk into it, not standing off it.
            const float at = p.pivot.magnitude() / *skull;
            EXPECT_GT(at, 0.99f) << p.name << " root under the skull";
            EXPECT_LT(at, 1.03f) << p.name << " root off the skull";
            ++roots;
            for (size_t k = 0; k < p.points.size(); k += 2) {
                const Vec3 v = p.points[k];
                const std::optional<float> s = FirstHit(*head, {}, v.normalized());
                ++points;
                if (s && v.magnitude() < *s * 0.985f) ++inside;
            }
        }
        EXPECT_GT(roots, 100u);
        EXPECT_EQ(inside, 0u) << "of " << points << " points of the hair";
    }
}

// From the front, three-quarters and the side, at the barber's height and
// from a little above, nothing of the hair lies between the eye and a
// feature of the face it can see: the eyes, the nose and the lips.
TEST_F(HairPlacement, TheFaceIsClearOfHairFromTheFrontAndBothSides) {
    const engine::MeshPtr head = content::BuildHeadMesh();
    const float r = kRadius;
    const Vec3 features[] = {{-0.36f * r, 0.16f * r, 0.93f * r}, {0.36f * r, 0.16f * r, 0.93f * r},
                             {0, -0.22f * r, 1.3f * r}, {0, -0.5f * r, 0.98f * r}};
    std::vector<Vec3> views;
    for (float yaw : {0.0f, 35.0f, -35.0f, 65.0f, -65.0f, 90.0f, -90.0f})
        for (float pitch : {0.0f, 15.0f})
            views.push_back(engine::Quat::Euler(-pitch, yaw, 0) * Vec3::forward());
    for (const content::HairStyleRecipe& recipe : content::StandardHairStyles()) {
        SCOPED_TRACE(recipe.name);
        const std::vector<Piece> pieces = Pieces(*Grow(recipe));
        for (const Vec3& view : views)
            for (const Vec3& f : features) {
                // A feature the head itself hides from this side is not looked for.
                const Vec3 from = f + view * 0.002f;
                if (FirstHit(*head, from, view)) continue;
                for (const Piece& p : pieces)
                    for (const Vec3& v : p.points) {
                        const float along = Vec3::Dot(v - f, view);
                        if (along <= 0) continue;
                        const float off = (v - f - view * along).magnitude();
                        ASSERT_GT(off, 0.004f) << "a " << p.name << " lies over the face at " << v.x / r << ", "
                                                << v.y / r << ", " << v.z / r << " (head radii), seen from "
                                                << view.x << ", " << view.y << ", " << view.z;
                    }
            }
    }
}

}  // namespace
}  // namespace salon
