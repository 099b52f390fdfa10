#include "content/salon/CustomerFigure.h"

#include <array>
#include <cmath>

#include "content/salon/Sculpt.h"

namespace salon::content {

using engine::MeshPtr;
using engine::Quat;
using engine::Vec3;

namespace {

// Where the body rests in the chair (the seat's space): shoulders level,
// elbows down by the sides, forearms along the armrests, hands over their
// ends.
constexpr float kShoulderY = 0.47f;
constexpr float kShoulderX = 0.2f;
constexpr float kElbowY = 0.25f;
constexpr float kArmX = 0.31f;
constexpr float kWristZ = 0.27f;

Vec3 Shoulder(float s) { return {s * kShoulderX, kShoulderY, -0.07f}; }
Vec3 Elbow(float s) { return {s * kArmX, kElbowY, -0.03f}; }
Vec3 Wrist(float s) { return {s * (kArmX + 0.01f), kElbowY + 0.005f, kWristZ}; }

int Key(const FigureCut& c) { return (c.longSleeves ? 1 : 0) + (c.collar ? 2 : 0); }

MeshPtr BuildShirt(const FigureCut& cut) {
    Sculpture s;
    // The chest and belly: broad at the shoulders, easing in to the waist.
    s.Add(Ellipsoid({0.17f, 0.2f, 0.115f}, 12, 18), {0, 0.32f, -0.06f});
    s.Add(Ellipsoid({0.155f, 0.14f, 0.125f}, 10, 16), {0, 0.13f, -0.03f});
    // The shoulders: one rounded bar across the top.
    s.Add(Tube({Shoulder(-1), {0, kShoulderY + 0.02f, -0.07f}, Shoulder(1)}, {0.06f, 0.085f, 0.06f}, 12, 3));
    for (float side : {-1.0f, 1.0f}) {
        // The upper arm hangs from the shoulder to the elbow.
        s.Add(Tube({Shoulder(side), Elbow(side)}, {0.055f, 0.046f}, 12, 3));
        if (cut.longSleeves) s.Add(Tube({Elbow(side), Wrist(side) - Vec3{0, 0, 0.03f}}, {0.045f, 0.038f}, 12, 2));
        else s.Add(Tube({Shoulder(side) * 0.6f + Elbow(side) * 0.4f, Shoulder(side) * 0.25f + Elbow(side) * 0.75f},
                        {0.062f, 0.058f}, 12, 1));  // the short sleeve's hem
    }
    if (cut.collar) {
        // A turned-down collar round the base of the neck, open at the front.
        for (float side : {-1.0f, 1.0f})
            s.Add(Tube({{side * 0.015f, 0.53f, 0.03f}, {side * 0.06f, 0.55f, -0.01f}, {side * 0.065f, 0.56f, -0.09f},
                        {0, 0.565f, -0.13f}},
                       {0.012f, 0.018f, 0.018f, 0.016f}, 6, 2));
    } else {
        s.Add(Tube({{0, 0.49f, -0.05f}, {0, 0.54f, -0.05f}}, {0.062f, 0.06f}, 14, 1));
    }
    return s.Finish("CustomerShirt");
}

MeshPtr BuildSkin(const FigureCut& cut) {
    Sculpture s;
    s.Add(Tube({{0, 0.48f, -0.05f}, {0, 0.6f, -0.045f}, {0, 0.67f, -0.035f}}, {0.05f, 0.046f, 0.044f}, 12, 2));
    for (float side : {-1.0f, 1.0f}) {
        if (!cut.longSleeves) s.Add(Tube({Elbow(side), Wrist(side)}, {0.037f, 0.028f}, 10, 2));
        // The hand lies over the armrest's end, fingers curled round it.
        const Vec3 palm = Wrist(side) + Vec3{0, 0.005f, 0.06f};
        s.Add(Ellipsoid({0.038f, 0.017f, 0.05f}, 6, 10), palm);
        for (int k = 0; k < 4; ++k) {
            const float x = side * (-0.024f + 0.016f * static_cast<float>(k));
            const Vec3 root = palm + Vec3{x, 0.0f, 0.04f};
            const float len = k == 1 || k == 2 ? 0.042f : 0.035f;
            s.Add(Tube({root, root + Vec3{0, -0.012f, len * 0.6f}, root + Vec3{0, -0.045f, len * 0.9f}},
                       {0.009f, 0.0085f, 0.008f}, 6, 2));
        }
        // The thumb along the armrest's inner side.
        const Vec3 t0 = palm + Vec3{-side * 0.035f, -0.006f, 0.005f};
        s.Add(Tube({t0, t0 + Vec3{-side * 0.008f, -0.012f, 0.035f}}, {0.011f, 0.009f}, 6, 2));
    }
    return s.Finish("CustomerSkin");
}

}  // namespace

const MeshPtr& CustomerShirt(const FigureCut& cut) {
    static std::array<MeshPtr, 4> meshes;
    MeshPtr& m = meshes[static_cast<size_t>(Key(cut))];
    if (!m) m = BuildShirt(cut);
    return m;
}

const MeshPtr& CustomerSkin(const FigureCut& cut) {
    static std::array<MeshPtr, 4> meshes;
    MeshPtr& m = meshes[static_cast<size_t>(Key(cut))];
    if (!m) m = BuildSkin(cut);
    return m;
}

const MeshPtr& CustomerTrousers() {
    static const MeshPtr mesh = [] {
        Sculpture s;
        s.Add(Ellipsoid({0.16f, 0.085f, 0.14f}, 10, 16), {0, 0.04f, -0.02f});
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 hip{side * 0.085f, 0.04f, 0.0f}, knee{side * 0.1f, 0.05f, 0.42f},
                ankle{side * 0.105f, -0.36f, 0.47f};
            s.Add(Tube({hip, hip * 0.5f + knee * 0.5f + Vec3{0, 0.005f, 0}, knee}, {0.078f, 0.07f, 0.058f}, 12, 3));
            s.Add(Tube({knee, knee * 0.5f + ankle * 0.5f, ankle}, {0.056f, 0.05f, 0.046f}, 12, 3));
        }
        return s.Finish("CustomerTrousers");
    }();
    return mesh;
}

const MeshPtr& CustomerShoes() {
    static const MeshPtr mesh = [] {
        Sculpture s;
        for (float side : {-1.0f, 1.0f}) {
            s.Add(Ellipsoid({0.048f, 0.035f, 0.1f}, 8, 12), {side * 0.105f, -0.405f, 0.53f});
            s.Add(Tube({{0, 0, -0.09f}, {0, 0, 0.09f}}, {0.05f, 0.05f}, 10, 1), {side * 0.105f, -0.44f, 0.53f}, {},
                  {1.0f, 0.25f, 1.0f}, engine::Color{0.55f, 0.55f, 0.55f, 1});  // the sole
        }
        return s.Finish("CustomerShoes");
    }();
    return mesh;
}

}  // namespace salon::content
