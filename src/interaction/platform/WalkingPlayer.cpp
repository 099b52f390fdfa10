/*
 * Assembles the walking player inside one e.Build call and returns handles to its parts in a
 * WalkingPlayer. The objects nest: the body carries the camera, which carries the arms, so turning
 * the body turns the view and the hands with it. The HUD comes last and is optional. BuildPointer
 * runs once per hand and reads p.hud, p.hands and the two sprites, so those fields must be filled
 * before it is called.
 */
#include "src/interaction/platform/WalkingPlayer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/interaction/platform/TouchPad.h"
#include "src/interaction/platform/VirtualJoystick.h"

namespace salon {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Button icons drawn in code: a ring for "pick", a downward wedge for "drop".
engine::SpritePtr Icon(bool drop) {
    // Pixels start out clear and only those inside the shape turn white, so an Image's colour can
    // tint the icon.
    constexpr int n = 64;
    auto tex = std::make_shared<engine::Texture>(n, n, Color::clear());
    tex->name = drop ? "DropIcon" : "PickIcon";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, with (0, 0) in the middle of the icon: x = 0 gives u = 0.5
            // / 64 - 0.5 = -0.492 and x = 63 gives +0.492, so both shapes come out symmetric.
            const float u = (x + 0.5f) / n - 0.5f, v = (y + 0.5f) / n - 0.5f;
            bool on;
            // The wedge's half-width grows from 0 at v = -0.35 to 0.65 * 0.6 = 0.39 at v = 0.3,
            // which stays inside the half-icon limit of 0.5.
            if (drop) on = v < 0.3f && v > -0.35f && std::fabs(u) < (v + 0.35f) * 0.6f;
            else {
                const float r = std::sqrt(u * u + v * v);
                // In pixels the ring lies between radii of about 18 (0.28 * 64) and 27 (0.42 *
                // 64).
                on = r < 0.42f && r > 0.28f;
            }
            if (on) tex->SetPixel(x, y, Color::white());
        }
    return engine::Sprite::Create(tex, {0, 0, static_cast<float>(n), static_cast<float>(n)});
}

void BuildPointer(engine::Engine& e, WalkingPlayer& p, bool left) {
    engine::Transform* hud = &p.hud->transform();
    const float side = left ? -1.0f : 1.0f;
    engine::Image* reticle =
        engine::CreateImage(e, left ? "LeftPointer" : "RightPointer", hud, {18, 18}, {}, Color(1, 1, 1, 0.8f));
    // The reticle and the label below are display only; without this they could take touches meant
    // for the controls beneath them.
    reticle->raycastTarget = false;
    auto* pointer = reticle->gameObject().AddComponent<CrossHair>();
    pointer->leftCrosshair = left;
    pointer->crossHair = reticle;
    pointer->controller = p.hands;
    // Clears the bit of the layer that BuildWalkingPlayer puts the arms object on, so the mask
    // leaves that layer out.
    pointer->HittingMask = engine::LayerMask::kEverything & ~(1u << Layers::kCamera2);
    pointer->NormalClr = Color(1, 1, 1, 0.8f);
    pointer->PickableClr = Color(0.3f, 1.0f, 0.4f, 1.0f);
    pointer->DropableClr = Color(1.0f, 0.7f, 0.2f, 1.0f);
    pointer->PickSpr = p.pickSprite;
    pointer->DropSpr = p.dropSprite;

    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Mirrored by side and worked out once from the screen size at build time. On a 1920 by 1080
    // screen the buttons sit at x = 870 and x = -870, both at y = -540 + 210 = -330.
    engine::Image* btnImg = engine::CreateImage(e, left ? "LeftPickBtn" : "RightPickBtn", hud, {110, 110},
                                                {side * (w * 0.5f - 90.0f), -h * 0.5f + 210.0f});
    btnImg->sprite = p.pickSprite;
    auto* btn = btnImg->gameObject().AddComponent<engine::Button>();
    btn->onClick += engine::bind(pointer, left ? &CrossHair::LeftPickBtnCall : &CrossHair::PickBtnCall);
    btnImg->gameObject().SetActive(false);
    pointer->PickBtn = btn;

    engine::Text* label = engine::CreateText(e, left ? "LeftAim" : "RightAim", hud, "Pointer", {220, 30}, 18);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    // CreateText is given no position here, so the label is moved afterwards, 130 to its hand's
    // side and 40 up.
    if (auto* rt = label->gameObject().GetComponent<engine::RectTransform>())
        rt->anchoredPosition = {side * 130.0f, 40.0f};
    pointer->curAimmingObj = label;

    (left ? p.leftPointer : p.rightPointer) = pointer;
    (left ? p.leftPickBtn : p.rightPickBtn) = btn;
    (left ? p.leftLabel : p.rightLabel) = label;
}

}  // namespace

// With o.hud false, every HUD handle in the result stays empty, so callers must check those before
// use; the two sprites are made either way.
WalkingPlayer BuildWalkingPlayer(engine::Engine& e, const WalkingPlayerOptions& o) {
    Tags::Register();
    Layers::Register();
    WalkingPlayer p;
    p.pickSprite = Icon(false);
    p.dropSprite = Icon(true);
    e.Build([&] {
        engine::GameObject* body = e.CreateObject("FPSPlayer");
        body->SetTag(Tags::Player);
        body->transform().SetPosition(o.feet);
        body->transform().SetRotation(engine::Quat::Euler(0.0f, o.yaw, 0.0f));
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        // A centre at 0.9 with height 1.8 makes the capsule span 0 to 1.8, which keeps the body's
        // origin at the feet.
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        auto* bodyRb = body->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so the physics step neither pushes the body nor lets it
        // fall; it moves only when code moves it.
        bodyRb->SetIsKinematic(true);
        bodyRb->SetUseGravity(false);
        p.body = body;

        engine::GameObject* camObj = e.CreateObject("FirstPersonCamera", &body->transform());
        camObj->SetTag("MainCamera");
        camObj->transform().SetLocalPosition({0.0f, o.eyeHeight, 0.0f});
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->nearClipPlane = 0.05f;
        p.camera = cam;

        auto* fps = body->AddComponent<FirstPersonController>();
        fps->cameraTransform = &camObj->transform();
        p.controller = fps;

        engine::GameObject* arms = e.CreateObject("Arms", &camObj->transform());
        // With the default options the arms' origin is 1.6 - 1.05 = 0.55 above the feet, and the
        // hold poses, 0.7 higher, end up 0.35 below the eye.
        arms->transform().SetLocalPosition(o.armsOffset);
        arms->SetLayer(Layers::kCamera2);
        auto* animator = arms->AddComponent<engine::Animator>();
        auto* hands = arms->AddComponent<ChefController>();
        hands->rightHandBentRange = o.bentRange;
        hands->leftHandBentRange = o.bentRange;
        hands->rightHandRange = 1.5f;
        hands->leftHandRange = 1.5f;
        auto* rig = arms->AddComponent<ArmsRig>();
        rig->Build();
        p.arms = arms;
        p.animator = animator;
        p.hands = hands;
        p.rig = rig;

        // Leaves only the lambda; the function still returns p with the body, camera and arms
        // filled in.
        if (!o.hud) return;
        engine::Canvas* hud = engine::CreateCanvas(e, "WalkingHUD", 10);
        p.hud = hud;
        const Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        // The swipe pad lies under everything else, over the whole screen.
        engine::Image* padImg = engine::CreateImage(e, "TouchPad", &hud->transform(), screen, {}, Color::clear());
        p.touchPad = padImg->gameObject().AddComponent<TouchPad>();

        engine::Image* stick =
            engine::CreateImage(e, "Joystick", &hud->transform(), {180, 180},
                                {-screen.x * 0.5f + 130.0f, -screen.y * 0.5f + 130.0f}, Color(1, 1, 1, 0.25f));
        engine::Image* knob = engine::CreateImage(e, "Knob", &stick->transform(), {70, 70}, {}, Color(1, 1, 1, 0.6f));
        // Touches on the knob must reach the stick image behind it, since that object carries the
        // VirtualJoystick.
        knob->raycastTarget = false;
        auto* joy = stick->gameObject().AddComponent<VirtualJoystick>();
        joy->knob = knob->gameObject().GetComponent<engine::RectTransform>();
        p.joystick = joy;

        BuildPointer(e, p, false);
        BuildPointer(e, p, true);
    });
    return p;
}

}  // namespace salon
