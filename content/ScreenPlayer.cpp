/*
 * Builds a walking player without its own HUD and wires a screen's widgets into it instead. The
 * options are copied and handed to BuildWalkingPlayer, and the handles it returns are then dressed
 * and filled in. The two pointers come last because they read the hands, camera and sprites set
 * before them. The finished WalkingPlayer is returned by value, with refs to components that were
 * added to the screen's own objects.
 */
#include "content/ScreenPlayer.h"

#include "content/salon/PlayerArms.h"
#include "content/salon/QuietPointer.h"
#include "content/screen/GameScreen.h"
#include "content/screen/Sprites.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/interaction/platform/TouchPad.h"
#include "src/interaction/platform/VirtualJoystick.h"

namespace salon::content {

// Deduces T from the pointer, so the assignments below need not spell out each Ref type.
template <class T>
static engine::Ref<T> R(T* p) {
    return engine::Ref<T>(p);
}

WalkingPlayer BuildScreenPlayer(engine::Engine& e, const GameScreen& s, const WalkingPlayerOptions& options,
                                uint32_t pointerMask) {
    // The caller's options are const, so hud is cleared on a copy and the caller's own value for
    // it has no effect.
    WalkingPlayerOptions o = options;
    o.hud = false;
    WalkingPlayer p = BuildWalkingPlayer(e, o);
    // The player's own hands and forearms, whose fingers follow the hands' work.
    DressArms(*p.rig);
    auto* poses = p.arms->AddComponent<HandPoses>();
    poses->hands = p.hands;
    poses->animator = p.animator;
    poses->rightHand = R(p.rig->RightHand->gameObject().GetComponent<engine::MeshFilter>());
    poses->leftHand = R(p.rig->LeftHand->gameObject().GetComponent<engine::MeshFilter>());
    p.camera->fieldOfView = 62.0f;
    p.camera->farClipPlane = 60.0f;
    auto* pad = s.touchPad->AddComponent<TouchPad>();
    p.touchPad = R(pad);
    auto* joy = s.joystick->AddComponent<VirtualJoystick>();
    joy->knob = R(s.joystickKnob->GetComponent<engine::RectTransform>());
    joy->movementRange = 70.0f;
    p.joystick = R(joy);
    p.pickSprite = IconSprite(Icon::Hand);
    p.dropSprite = IconSprite(Icon::Drop);
    // One pointer per hand, both aiming from the screen centre; each has its
    // own pick button and a line naming what it aims at.
    for (bool left : {false, true}) {
        engine::Button* btn = left ? s.pickLeft : s.pickRight;
        // The pointer is added to the crosshair image's own object, so it shares that object's
        // active state.
        auto* pointer = (left ? s.crossHairLeft : s.crossHair)->gameObject().AddComponent<CrossHair>();
        pointer->leftCrosshair = left;
        pointer->crossHair = R(left ? s.crossHairLeft : s.crossHair);
        pointer->controller = p.hands;
        pointer->HittingMask = pointerMask;
        pointer->rayCastLength = 2.2f;
        pointer->NormalClr = {1, 1, 1, 0.85f};
        pointer->PickableClr = {0.35f, 1.0f, 0.5f, 1};
        pointer->DropableClr = {1.0f, 0.75f, 0.25f, 1};
        pointer->PickBtn = R(btn);
        pointer->PickBtnImg = R(left ? s.pickLeftIcon : s.pickRightIcon);
        pointer->PickSpr = p.pickSprite;
        pointer->DropSpr = p.dropSprite;
        pointer->curAimmingObj = R(left ? s.aimLabelLeft : s.aimLabelRight);
        pointer->mainCam = p.camera;
        pointer->gameObject().AddComponent<QuietPointer>()->pointer = R(pointer);
        if (left) btn->onClick += engine::bind(pointer, &CrossHair::LeftPickBtnCall);
        // Both buttons start hidden, so no pick button shows before something is aimed at. The
        // pointer already holds its ref and can still reach the hidden button.
        btn->gameObject().SetActive(false);
        (left ? p.leftPointer : p.rightPointer) = R(pointer);
        (left ? p.leftPickBtn : p.rightPickBtn) = R(btn);
    }
    return p;
}

}  // namespace salon::content
