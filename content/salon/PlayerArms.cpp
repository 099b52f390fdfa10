#include "content/salon/PlayerArms.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/salon/Sculpt.h"
#include "content/salon/Shapes.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/platform/ArmsRig.h"

namespace salon::content {

using engine::Color;
using engine::MeshPtr;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr Color kSkin{0.90f, 0.71f, 0.59f, 1};
constexpr Color kNail{0.97f, 0.84f, 0.80f, 1};
constexpr Color kSleeve{0.17f, 0.47f, 0.52f, 1};
constexpr Color kCuff{0.12f, 0.33f, 0.37f, 1};

// A finger from its root along +z, bending down at each joint.
void Finger(Sculpture& s, Vec3 root, Vec3 dir, const std::array<float, 3>& lengths, const std::array<float, 3>& curl,
            float radius) {
    std::vector<Vec3> spine{root};
    std::vector<float> radii{radius};
    Vec3 d = dir.normalized();
    Vec3 p = root;
    // Bends turn the direction about the finger's own sideways axis.
    const Vec3 side = Vec3::Cross(Vec3::up(), d).normalized();
    for (int j = 0; j < 3; ++j) {
        d = Quat::AngleAxis(curl[static_cast<size_t>(j)], side) * d;
        p = p + d * lengths[static_cast<size_t>(j)];
        spine.push_back(p);
        radii.push_back(radius * (1.0f - 0.1f * static_cast<float>(j + 1)));
    }
    s.Add(*Tube(spine, radii, 8, 2), engine::Mat4::Identity(), kSkin);
    // The nail on the back of the last joint.
    const Vec3 tip = spine.back() - d * (radii.back() * 0.6f);
    const Vec3 up = Vec3::Cross(d, side).normalized();
    s.Add(Ellipsoid({radius * 0.62f, radius * 0.22f, radius * 0.85f}, 4, 8), tip + up * (radii.back() * 0.78f),
          Quat::LookRotation(d, up), Vec3::one(), kNail);
}

MeshPtr BuildHand(HandShape shape, bool left) {
    Sculpture s;
    // Per joint: relaxed fingers curl a little, a reaching hand spreads
    // them, a gripping one closes them round the handle.
    const std::array<float, 3> curl = shape == HandShape::Grip   ? std::array<float, 3>{62, 72, 48}
                                      : shape == HandShape::Open ? std::array<float, 3>{4, 6, 4}
                                                                 : std::array<float, 3>{18, 24, 16};
    const float spread = shape == HandShape::Open ? 1.5f : 1.0f;
    // The palm, a little domed on the back, and the wrist.
    s.Add(Ellipsoid({0.041f, 0.016f, 0.047f}, 8, 14), {0, 0, 0}, {}, Vec3::one(), kSkin);
    s.Add(*Tube({{0, -0.001f, -0.03f}, {0, -0.002f, -0.075f}}, {0.027f, 0.029f}, 12, 2), engine::Mat4::Identity(),
          kSkin);
    // Index to little finger, thumb side at -x for the right hand.
    struct F {
        float x, length, radius;
    };
    const F fingers[4] = {{-0.026f, 0.074f, 0.0088f}, {-0.009f, 0.082f, 0.0092f}, {0.009f, 0.077f, 0.0088f},
                          {0.026f, 0.060f, 0.0078f}};
    for (const F& f : fingers) {
        const Vec3 root{f.x, 0.002f, 0.038f};
        const Vec3 dir{f.x * 0.9f * spread, 0.0f, 1.0f};
        Finger(s, root, dir, {f.length * 0.45f, f.length * 0.3f, f.length * 0.25f}, curl, f.radius);
    }
    // The thumb leaves the palm's side toward the front and down.
    const float thumbCurl = shape == HandShape::Grip ? 35.0f : shape == HandShape::Open ? 0.0f : 12.0f;
    Finger(s, {-0.034f, -0.006f, -0.004f}, {-0.75f * spread, -0.35f, 0.65f}, {0.03f, 0.026f, 0.022f},
           {thumbCurl, thumbCurl, thumbCurl * 0.6f}, 0.0115f);
    // The hand sits turned a little toward the middle of the view, its thumb
    // side raised, as hands held in front of one do.
    s.Bend([](const Vec3& p) { return Quat::Euler(0, -8, -14) * p; });
    if (left)
        s.Bend([](const Vec3& p) { return Vec3{-p.x, p.y, p.z}; });
    return s.Finish(left ? "LeftHand" : "RightHand");
}

}  // namespace

const MeshPtr& HandMesh(HandShape shape, bool left) {
    static const std::array<MeshPtr, 6> meshes = [] {
        std::array<MeshPtr, 6> m;
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side)
                m[static_cast<size_t>(k * 2 + side)] = BuildHand(static_cast<HandShape>(k), side == 1);
        return m;
    }();
    return meshes[static_cast<size_t>(static_cast<int>(shape) * 2 + (left ? 1 : 0))];
}

const MeshPtr& ForearmMesh() {
    static const MeshPtr mesh = [] {
        Sculpture s;
        // The forearm narrows to the wrist and is a little flatter than round.
        s.Add(Tube({{0, 0, -0.5f}, {0, 0, 0.0f}, {0, 0, 0.5f}}, {0.041f, 0.036f, 0.028f}, 12, 2), {}, {},
              {1.1f, 0.88f, 1.0f}, kSkin);
        // The sleeve is rolled up to mid-forearm, with a turned-back cuff.
        s.Add(Tube({{0, 0, -0.56f}, {0, 0, -0.12f}}, {0.054f, 0.05f}, 14, 2), {}, {}, {1.05f, 0.92f, 1.0f}, kSleeve);
        s.Add(Tube({{0, 0, -0.16f}, {0, 0, -0.1f}}, {0.056f, 0.056f}, 14, 1), {}, {}, {1.05f, 0.92f, 1.0f}, kCuff);
        return s.Finish("Forearm");
    }();
    return mesh;
}

void DressArms(ArmsRig& rig) {
    static const engine::MaterialPtr skin = Paint("PlayerArms", Color::white());
    rig.skin = skin;
    for (bool left : {false, true}) {
        const float m = left ? -1.0f : 1.0f;
        if (engine::Transform* hand = (left ? rig.LeftHand : rig.RightHand).get()) {
            if (auto* f = hand->gameObject().GetComponent<engine::MeshFilter>())
                f->SetSharedMesh(HandMesh(HandShape::Relaxed, left));
            if (auto* r = hand->gameObject().GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(skin);
        }
        if (engine::Transform* arm = (left ? rig.LeftArm : rig.RightArm).get()) {
            if (auto* f = arm->gameObject().GetComponent<engine::MeshFilter>()) f->SetSharedMesh(ForearmMesh());
            if (auto* r = arm->gameObject().GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(skin);
        }
        // The elbow, below and outside the view's lower corner.
        if (engine::Transform* elbow = (left ? rig.LeftShoulder : rig.RightShoulder).get())
            elbow->SetLocalPosition({0.38f * m, 0.5f, -0.26f});
    }
}

void HandPoses::LateUpdate() {
    const ChefController* c = hands.get();
    const engine::Animator* a = animator.get();
    if (!c || !a) return;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 1;
        engine::MeshFilter* f = (left ? leftHand : rightHand).get();
        if (!f) continue;
        const bool holding = left ? c->leftHandOccupied : c->rightHandOccupied;
        const bool reaching = a->GetBool(left ? "L_Grab" : "Grab") && !holding;
        const HandShape want = holding ? HandShape::Grip : reaching ? HandShape::Open : HandShape::Relaxed;
        if (want == shown_[side]) continue;
        shown_[side] = want;
        f->SetSharedMesh(HandMesh(want, left));
    }
}

}  // namespace salon::content
