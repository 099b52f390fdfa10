/*
 * Builds two mirrored arms out of child objects and hooks them up to the animator and the hands
 * controller on the same object. Awake runs the build, which makes one side after the other, fills
 * the public references and only then passes them on. From then on the only work per frame is in
 * LateUpdate, which reads where each shoulder and hand ended up and stretches a limb mesh between
 * the two.
 */
#include "src/interaction/platform/ArmsRig.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"

namespace salon {

using engine::Transform;
using engine::Vec3;

namespace {

// `local` is an offset in the parent's space, so whatever is made under a hand travels with it.
Transform* Child(engine::Engine& e, const std::string& name, Transform* parent, const Vec3& local) {
    engine::GameObject* obj = e.CreateObject(name, parent);
    obj->transform().SetLocalPosition(local);
    return &obj->transform();
}

void AddMesh(engine::GameObject& obj, const Vec3& size, const engine::MaterialPtr& material) {
    obj.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh(size));
    auto* r = obj.AddComponent<engine::MeshRenderer>();
    if (material) r->SetSharedMaterial(material);
}

}  // namespace

void ArmsRig::Awake() { Build(); }

void ArmsRig::Build() {
    // A second build would add another set of children under the same names, so later calls return
    // before touching anything.
    if (built_) return;
    built_ = true;
    // BuildSide puts a tag and a layer on the objects it makes, so both sets are registered first.
    Tags::Register();
    Layers::Register();
    // A skin assigned before the build is kept, and both arms share the one material.
    if (!skin)
        skin = std::make_shared<engine::Material>("ArmsSkin", engine::ShadingKind::Lit,
                                                  engine::Color(0.86f, 0.67f, 0.55f));
    BuildSide(false);
    BuildSide(true);

    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->BindIKBone(engine::AvatarIKGoal::RightHand, RightHand.get(), RightHoldPose.get());
        animator->BindIKBone(engine::AvatarIKGoal::LeftHand, LeftHand.get(), LeftHoldPose.get());
        // Parameters the animator already has are left alone; only missing ones are added.
        for (const char* b : {"Grab", "L_Grab", "Burner", "L_Burner"})
            if (!animator->HasParameter(b)) animator->AddParameter(b, engine::AnimatorControllerParameterType::Bool);
        for (const char* i : {"HoldIndex", "L_HoldIndex"})
            if (!animator->HasParameter(i)) animator->AddParameter(i, engine::AnimatorControllerParameterType::Int);
    }
    if (auto* chef = gameObject().GetComponent<ChefController>()) {
        chef->RightHandBone = RightHand;
        chef->LeftHandBone = LeftHand;
        chef->InhandObjects = rightInHand;
        chef->leftInhandObjects = leftInHand;
    }
}

// Only x is mirrored: a shoulder at 0.22 becomes -0.22 on the left, while height and depth stay
// the same.
void ArmsRig::BuildSide(bool left) {
    engine::Engine& e = gameObject().engine();
    const std::string side = left ? "Left" : "Right";
    const float mirror = left ? -1.0f : 1.0f;
    Transform* root = &transform();

    Transform* sh = Child(e, side + "Shoulder", root, {shoulder.x * mirror, shoulder.y, shoulder.z});
    Transform* hold = Child(e, side + "HoldPose", root, {holdPose.x * mirror, holdPose.y, holdPose.z});
    // The hand starts on its hold pose but hangs from the root beside it, so moving the hand
    // leaves the pose where it is.
    Transform* hand = Child(e, side + "Hand", root, hold->localPosition());
    AddMesh(hand->gameObject(), {handRadius * 1.4f, handRadius * 0.6f, handRadius * 1.8f}, skin);

    // The collider that touches what the hand reaches for. It is a trigger
    // with a kinematic body, so it reports against objects lying still, and
    // it lives on the carried-objects layer so the pointers look past it.
    Transform* col = Child(e, side + "HandCollider", hand, Vec3::zero());
    engine::GameObject& c = col->gameObject();
    c.SetTag(Tags::PickingHand);
    auto* sphere = c.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(handRadius);
    sphere->SetIsTrigger(true);
    auto* body = c.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);

    std::vector<engine::Ref<Transform>>& points = left ? leftInHand : rightInHand;
    // A point's place in the list is its index in the loop below, so the list must start empty.
    points.clear();
    for (int i = 0; i < inHandPointCount; ++i) {
        // A grip a little in front of and below the palm; larger indices
        // (bunches, bowls) sit a touch lower so they clear the fingers.
        const float drop = 0.02f + 0.002f * static_cast<float>(i);
        // With 13 points the drop runs from 0.02 at index 0 to 0.02 + 0.002 * 12 = 0.044 at index
        // 12.
        Transform* p = Child(e, side + "InHand" + std::to_string(i), hand, {0.0f, -drop, handRadius});
        points.emplace_back(p);
    }

    Transform* arm = Child(e, side + "Arm", root, sh->localPosition());
    // The mesh is one unit long in z, so AimLimb can use the z scale directly as the limb's
    // length. The position given above is only a start; AimLimb replaces it.
    AddMesh(arm->gameObject(), {armThickness, armThickness, 1.0f}, skin);

    for (Transform* t : {sh, hold, hand, col, arm}) t->gameObject().SetLayer(Layers::kCamera2);
    for (auto& p : points) p->gameObject().SetLayer(Layers::kCamera2);

    (left ? LeftShoulder : RightShoulder) = sh;
    (left ? LeftHoldPose : RightHoldPose) = hold;
    (left ? LeftHand : RightHand) = hand;
    (left ? LeftHandCollider : RightHandCollider) = col;
    (left ? LeftArm : RightArm) = arm;
}

void ArmsRig::AimLimb(Transform* limb, Transform* from, Transform* to) {
    if (!limb || !from || !to) return;
    const Vec3 a = from->position(), b = to->position();
    const Vec3 d = b - a;
    const float length = d.magnitude();
    // With both ends at one place there is no direction to look along, so the limb keeps its last
    // pose.
    if (length < 1e-4f) return;
    limb->SetPositionAndRotation((a + b) * 0.5f, engine::Quat::LookRotation(d / length));
    // The limb is a child of this object, so its world length has to be divided by the scale it
    // inherits: under an even scale of 2, a distance of 0.6 gives a local z of 0.3. A zero scale
    // would divide by zero, so the plain length is used then.
    const Vec3 parentScale = transform().lossyScale();
    limb->SetLocalScale({1.0f, 1.0f, parentScale.z != 0.0f ? length / parentScale.z : length});
}

void ArmsRig::LateUpdate() {
    // After the IK pass has placed the hands: stretch each limb to its hand.
    AimLimb(RightArm.get(), RightShoulder.get(), RightHand.get());
    AimLimb(LeftArm.get(), LeftShoulder.get(), LeftHand.get());
}

}  // namespace salon
