#include "content/hair/HeadMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/salon/Sculpt.h"
#include "content/salon/Shapes.h"

namespace salon::content {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

float Smooth(float a, float b, float x) {
    const float t = engine::Clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Gathers the face's parts into one mesh and keeps, for each part, the
// range of its vertices, so the five face shapes can move a part's points.
class Face {
public:
    explicit Face(engine::Mesh& m) : m_(m) {
        m_.subMeshes.assign(1, {});
    }

    struct Range {
        uint32_t begin, end;
    };

    Range Add(const engine::Mesh& part, const Mat4& place, const Color& tint) {
        const uint32_t base = static_cast<uint32_t>(m_.vertices.size());
        const Mat4 normalPlace = place.inverse().transposed();
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            m_.vertices.push_back(place.MultiplyPoint3x4(part.vertices[i]));
            const Vec3 n = i < part.normals.size() ? part.normals[i] : Vec3::up();
            m_.normals.push_back(normalPlace.MultiplyVector(n).normalized());
            m_.uv.push_back(i < part.uv.size() ? part.uv[i] : engine::Vec2{});
            m_.colors.push_back(tint);
        }
        for (const auto& sub : part.subMeshes)
            for (uint32_t idx : sub) m_.subMeshes[0].push_back(base + idx);
        return {base, static_cast<uint32_t>(m_.vertices.size())};
    }
    Range Add(const engine::MeshPtr& part, const Vec3& at, const Quat& turn, const Vec3& scale, const Color& tint) {
        return Add(*part, Mat4::TRS(at, turn, scale), tint);
    }

    // Moves every point of `r` in shape `s` by what `delta` gives for it.
    template <class F>
    void Move(int s, Range r, F delta) {
        auto& d = deltas_[static_cast<size_t>(s)];
        d.resize(m_.vertices.size());
        for (uint32_t i = r.begin; i < r.end; ++i) d[i] += delta(m_.vertices[i]);
    }

    void Finish() {
        for (int s = 0; s < 5; ++s) {
            auto& d = deltas_[static_cast<size_t>(s)];
            d.resize(m_.vertices.size());
            m_.blendShapes.push_back({kFaceShapeNames[s], d, {}});
        }
        OrientToNormals(m_);
        m_.MarkChanged();
    }

    engine::Mesh& mesh() { return m_; }

private:
    engine::Mesh& m_;
    std::vector<Vec3> deltas_[5];
};

// The egg of the skull (radii r, kSkullHeight r, r) moved into the head's
// shape: the lower front narrows to a jaw and a rounded chin, the brow
// slopes back, the cheeks are a touch fuller.
Vec3 ShapeSkull(Vec3 p, float r) {
    const float below = Smooth(-0.05f * r, -1.05f * r, p.y);  // 0 above the cheekbones, 1 at the chin
    const float front = Smooth(-0.6f * r, 0.5f * r, p.z);
    p.x *= 1.0f - 0.3f * below * (0.55f + 0.45f * front);
    p.z += 0.1f * r * below * front;                             // the chin comes forward
    p.y -= 0.1f * r * below * front;                             // and a little down
    p.z -= 0.06f * r * Smooth(0.4f * r, 1.1f * r, p.y) * front;  // the brow slopes back
    p.x *= 1.0f + 0.05f * Smooth(0.3f * r, -0.2f * r, std::fabs(p.y + 0.25f * r)) * front;
    return p;
}

}  // namespace

Vec3 SkullPoint(const Vec3& direction, float radius) {
    const Vec3 d = direction.normalized();
    // Where the ray from the centre leaves the egg, then moved as the skull's
    // points are.
    const float h = kSkullHeight;
    const float k = 1.0f / std::sqrt(d.x * d.x + d.y * d.y / (h * h) + d.z * d.z);
    return ShapeSkull(d * (k * radius), radius);
}

engine::MeshPtr BuildHeadMesh(const HeadLook& look) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CustomerHead";
    Face f(*mesh);
    const float r = look.radius;
    const Color skin = look.skin;
    const Color shade = skin * Color{0.88f, 0.78f, 0.76f, 1};  // inside the ears, the nostrils
    const Color blush = Color::Lerp(skin, Color{0.93f, 0.52f, 0.50f, 1}, 0.28f);

    // The skull and face: an egg a little taller than wide whose lower front
    // narrows to a jaw and a rounded chin; cheeks a touch fuller.
    {
        engine::MeshPtr skull = Ellipsoid({r, r * kSkullHeight, r}, 22, 32);
        for (Vec3& p : skull->vertices) p = ShapeSkull(p, r);
        skull->RecalculateNormals();
        const Face::Range head = f.Add(*skull, Mat4::Identity(), skin);
        // The cheeks carry a little colour.
        for (uint32_t i = head.begin; i < head.end; ++i) {
            const Vec3& p = mesh->vertices[i];
            for (float sx : {-1.0f, 1.0f}) {
                const Vec3 c{sx * 0.52f * r, -0.3f * r, 0.78f * r};
                const float k = 1.0f - Smooth(0.0f, 0.28f * r, (p - c).magnitude());
                mesh->colors[i] = Color::Lerp(mesh->colors[i], blush, k);
            }
        }
        // The jaw falls and the cheeks lift as the face smiles.
        f.Move(0, head, [&](const Vec3& p) {
            const float cheek = Smooth(-0.7f * r, -0.25f * r, p.y) * Smooth(-0.05f * r, -0.25f * r, p.y) *
                                Smooth(0.3f * r, 0.8f * r, p.z) * Smooth(0.15f * r, 0.45f * r, std::fabs(p.x));
            return Vec3{0, 0.05f * r * cheek, 0.02f * r * cheek};
        });
    }

    // The nose: a bridge widening to a rounded tip, with its wings.
    {
        const engine::MeshPtr bridge =
            Tube({{0, 0.14f * r, 0.95f * r}, {0, -0.06f * r, 1.1f * r}, {0, -0.2f * r, 1.2f * r}},
                 {0.07f * r, 0.09f * r, 0.115f * r}, 10, 3);
        f.Add(*bridge, Mat4::Identity(), skin);
        for (float sx : {-1.0f, 1.0f})
            f.Add(Ellipsoid({0.07f * r, 0.06f * r, 0.07f * r}, 6, 10), {sx * 0.1f * r, -0.25f * r, 1.07f * r}, {},
                  Vec3::one(), skin);
        for (float sx : {-1.0f, 1.0f})
            f.Add(Ellipsoid({0.03f * r, 0.016f * r, 0.03f * r}, 4, 8), {sx * 0.05f * r, -0.31f * r, 1.14f * r}, {},
                  Vec3::one(), shade * Color{0.6f, 0.5f, 0.5f, 1});
    }

    // The ears: a rim and a hollow on each side, turned a little forward.
    for (float sx : {-1.0f, 1.0f}) {
        const Vec3 at{sx * 0.95f * r, -0.05f * r, -0.08f * r};
        const Quat turn = Quat::Euler(-8, sx * 18, 0);
        f.Add(Ellipsoid({0.09f * r, 0.27f * r, 0.17f * r}, 8, 12), at, turn, Vec3::one(), skin);
        f.Add(Ellipsoid({0.04f * r, 0.17f * r, 0.1f * r}, 6, 10), at + Vec3{sx * 0.05f * r, 0, 0.02f * r}, turn,
              Vec3::one(), shade);
    }

    // Eyes: white eyeballs set into the face, a coloured iris and a dark
    // pupil on each, an upper lid resting above that closes over it, and a
    // brow.
    const float eyeR = 0.15f * r;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const Vec3 c{sx * 0.36f * r, 0.16f * r, 0.8f * r};
        const Quat look_ = Quat::Euler(0, sx * 8.0f, 0);
        f.Add(Ellipsoid({eyeR, eyeR, eyeR * 0.8f}, 8, 12), c, look_, Vec3::one(), Color{0.97f, 0.96f, 0.94f, 1});
        const Vec3 front = c + look_ * Vec3{0, 0, eyeR * 0.74f};
        const Face::Range iris =
            f.Add(Ellipsoid({eyeR * 0.58f, eyeR * 0.62f, eyeR * 0.16f}, 6, 12), front, look_, Vec3::one(), look.eyes);
        const Face::Range pupil = f.Add(Ellipsoid({eyeR * 0.28f, eyeR * 0.3f, eyeR * 0.1f}, 4, 10),
                                        front + look_ * Vec3{0, 0, eyeR * 0.09f}, look_, Vec3::one(),
                                        Color{0.06f, 0.05f, 0.05f, 1});
        const Face::Range glint = f.Add(Ellipsoid({eyeR * 0.1f, eyeR * 0.1f, eyeR * 0.04f}, 3, 6),
                                        front + look_ * Vec3{eyeR * 0.18f, eyeR * 0.2f, eyeR * 0.16f}, look_,
                                        Vec3::one(), Color::white());
        for (Face::Range g : {iris, pupil, glint})
            f.Move(4, g, [&](const Vec3&) { return Vec3{eyeR * 0.42f, 0, -eyeR * 0.05f}; });

        // The lid: a shell a little larger than the eyeball, resting high so
        // only its rim shows over the eye; a blink slides it down over it.
        const Vec3 lidAt = c + Vec3{0, eyeR * 1.12f, -eyeR * 0.05f};
        const Face::Range lid = f.Add(Ellipsoid({eyeR * 1.12f, eyeR * 0.9f, eyeR * 0.95f}, 8, 12), lidAt, look_,
                                      Vec3::one(), skin * Color{0.96f, 0.92f, 0.92f, 1});
        const Vec3 shut{0, -eyeR * 1.12f, eyeR * 0.1f};
        f.Move(1, lid, [&](const Vec3&) { return shut; });
        if (side == 0) f.Move(3, lid, [&](const Vec3&) { return shut; });  // a wink shuts the left eye
        f.Move(2, lid, [&](const Vec3&) { return shut * 0.55f; });        // a wince squints
        // The lower lid rises a little in a smile.
        const Face::Range lower = f.Add(*Tube({c + Vec3{-eyeR * 0.9f, -eyeR * 0.8f, eyeR * 0.2f},
                                              c + Vec3{0, -eyeR * 1.0f, eyeR * 0.55f},
                                              c + Vec3{eyeR * 0.9f, -eyeR * 0.8f, eyeR * 0.2f}},
                                             {eyeR * 0.22f, eyeR * 0.26f, eyeR * 0.22f}, 6, 2),
                                        Mat4::Identity(), skin);
        f.Move(0, lower, [&](const Vec3&) { return Vec3{0, eyeR * 0.22f, 0}; });

        // The brow: an arched stroke, thicker at its inner end.
        const float bx = sx;
        const std::vector<Vec3> browSpine = {c + Vec3{-bx * eyeR * 1.1f, eyeR * 1.55f, eyeR * 0.45f},
                                             c + Vec3{0, eyeR * 1.85f, eyeR * 0.55f},
                                             c + Vec3{bx * eyeR * 1.25f, eyeR * 1.5f, eyeR * 0.05f}};
        const Face::Range brow =
            f.Add(*Tube(browSpine, {eyeR * 0.26f, eyeR * 0.22f, eyeR * 0.14f}, 6, 2), Mat4::Identity(), look.brows);
        const Vec3 inner = browSpine[0];
        f.Move(0, brow, [&](const Vec3&) { return Vec3{0, eyeR * 0.25f, 0}; });  // a smile lifts them
        // A wince draws their inner ends down and together.
        f.Move(2, brow, [&](const Vec3& p) {
            const float k = 1.0f - Smooth(0.0f, eyeR * 2.0f, (p - inner).magnitude());
            return Vec3{bx * eyeR * 0.3f * k, -eyeR * 0.55f * k, 0};
        });
        // A wink lowers the winking brow.
        if (side == 0) f.Move(3, brow, [&](const Vec3&) { return Vec3{0, -eyeR * 0.35f, 0}; });
    }

    // The lips: an upper and a lower one along the front of the mouth, a
    // dark line between them. A smile draws the corners up and out, a wince
    // pulls them down and tight, a wink lifts the one under the shut eye.
    {
        const float w = 0.3f * r, y = -0.5f * r;
        auto curve = [&](float lift, float fwd, float sag) {
            std::vector<Vec3> pts;
            for (int k = 0; k <= 6; ++k) {
                const float t = static_cast<float>(k) / 6.0f * 2.0f - 1.0f;
                const float x = t * w;
                const float z = 0.93f * r - 0.32f * r * t * t + fwd;
                pts.push_back({x, y + lift - sag * (1.0f - t * t), z});
            }
            return pts;
        };
        const std::vector<float> upperR = {0.012f * r, 0.03f * r, 0.045f * r, 0.05f * r,
                                           0.045f * r, 0.03f * r, 0.012f * r};
        const std::vector<float> lowerR = {0.012f * r, 0.034f * r, 0.052f * r, 0.058f * r,
                                           0.052f * r, 0.034f * r, 0.012f * r};
        const Face::Range upper = f.Add(*Tube(curve(0.045f * r, 0.02f * r, -0.015f * r), upperR, 8, 2),
                                        Mat4::Identity(), look.lips);
        const Face::Range lower = f.Add(*Tube(curve(-0.05f * r, 0.01f * r, 0.02f * r), lowerR, 8, 2),
                                        Mat4::Identity(), look.lips * Color{1.05f, 1.02f, 1.02f, 1});
        const Face::Range line = f.Add(*Tube(curve(0.0f, -0.01f * r, 0.0f), std::vector<float>(7, 0.02f * r), 6, 1),
                                       Mat4::Identity(), Color{0.25f, 0.08f, 0.09f, 1});
        for (Face::Range part : {upper, lower, line}) {
            f.Move(0, part, [&](const Vec3& p) {
                const float t = p.x / w, corner = t * t;
                return Vec3{t * 0.1f * r, corner * 0.13f * r, -corner * 0.02f * r};
            });
            f.Move(2, part, [&](const Vec3& p) {
                const float t = p.x / w, corner = t * t;
                return Vec3{-t * 0.07f * r, -corner * 0.09f * r, 0};
            });
            f.Move(3, part, [&](const Vec3& p) {
                const float t = p.x / w;
                return t < 0 ? Vec3{0, t * t * 0.11f * r, 0} : Vec3{};
            });
        }
        // The lips part a little in a smile and press together in a wince.
        f.Move(0, lower, [&](const Vec3& p) { return Vec3{0, -0.03f * r * (1.0f - (p.x / w) * (p.x / w)), 0}; });
        f.Move(2, upper, [&](const Vec3&) { return Vec3{0, -0.015f * r, 0}; });
    }

    f.Finish();
    return mesh;
}

}  // namespace salon::content
