#include "src/interaction/CrossHair.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/Tags.h"
#include "src/interaction/AimVolume.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/TapAndHold.h"
#include "src/interaction/DoorOpener.h"

namespace salon {

void CrossHair::Awake() {
    Tags::Register();
    mainCam = engine::Camera::main();
}

void CrossHair::Start() {
    // A pick button whose face is an icon over a backing disc names the icon
    // in the scene; the disc must keep its own picture when the face changes.
    if (engine::Button* b = PickBtn.get(); b && !PickBtnImg) PickBtnImg = b->gameObject().GetComponent<engine::Image>();
    screenRaycastPosition = {static_cast<float>(engine::Screen::width() / 2),
                             static_cast<float>(engine::Screen::height() / 2), 0.0f};
    PlaceAtScreenCentre();
    handName = "Pointer";
}

void CrossHair::PlaceAtScreenCentre() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Vec2 centre{screenRaycastPosition.x, screenRaycastPosition.y};
    // Anchored at the parent's lower-left corner, the anchored position is
    // the centre point in the parent's own units.
    engine::UIFrame parent = engine::RectTransform::ScreenFrame(1.0f);
    if (engine::Transform* p = transform().parent()) parent = engine::RectTransform::FrameOf(p->gameObject());
    engine::Affine2D toParent;
    if (!parent.toScreen.Inverse(toParent)) return;
    const engine::Vec2 local = toParent.Apply(centre);
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->anchoredPosition = local - engine::Vec2{parent.rect.x, parent.rect.y};
}

// ---------------------------------------------------------------- casting

bool CrossHair::Cast(const engine::Vec3& screenPoint, float length) {
    hit = {};
    if (!mainCam) mainCam = engine::Camera::main();
    engine::Camera* cam = mainCam.get();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screenPoint);
    auto* physics = engine::PhysicsWorld::Of(gameObject().engine());
    bool got = physics && physics->Raycast(ray, length, hit, HittingMask);
    // A free hand also takes a thin tool the ray passes close by; a full one
    // aims where it would put its load down.
    if (controller) {
        RefreshOccupancy();
        if (!handOccupyStatus && AimVolume::Widen(ray, length, HittingMask, hit)) got = true;
    }
    return got;
}

void CrossHair::FixedUpdate() {
    if (!mainCam) {
        mainCam = engine::Camera::main();
        return;
    }
    // Looking down at a counter (or up at a shelf) needs a longer reach than
    // looking straight ahead; both pointers write the same value.
    const float pitch = mainCam->transform().localEulerAngles().x;
    controller->rightHandRange = pitch > 55.0f ? 2.0f : 1.5f;
    Classify(Cast(screenRaycastPosition, controller->rightHandRange));
}

void CrossHair::RefreshOccupancy() {
    handOccupyStatus = leftCrosshair ? controller->leftHandOccupied : controller->rightHandOccupied;
}

void CrossHair::Show(const engine::Color& colour, const std::string& label, bool button) {
    if (engine::Image* img = crossHair.get()) img->color = colour;
    if (engine::Text* t = curAimmingObj.get()) t->text = label;
    if (engine::Button* b = PickBtn.get()) b->gameObject().SetActive(button);
}

void CrossHair::Classify(bool got) {
    engine::Collider* col = got ? hit.collider.get() : nullptr;
    if (!col) {
        Show(NormalClr, handName, false);
        return;
    }
    RefreshOccupancy();
    const engine::GameObject& aimed = col->gameObject();
    if (handOccupyStatus) {
        if (aimed.CompareTag(Tags::Dropable)) Show(DropableClr, "Dropable", true);
        else Show(NormalClr, handName, false);
        return;
    }
    if (aimed.CompareTag(Tags::Pickable)) {
        Show(PickableClr, aimed.name(), true);
        return;
    }
    Show(NormalClr, handName, false);
    if (engine::GameObject* b = BrnrBtn.get()) b->SetActive(false);
    if (engine::GameObject* f = FridgeBtn.get()) f->SetActive(false);
}

// ---------------------------------------------------------------- buttons

void CrossHair::PickBtnCall() {
    controller->Pick(hit);
    // Read before the hand has moved: it shows the next action.
    if (engine::Image* img = PickBtnImg.get()) img->sprite = controller->rightHandOccupied ? PickSpr : DropSpr;
}

void CrossHair::LeftPickBtnCall() {
    controller->LeftPick(hit);
    if (engine::Image* img = PickBtnImg.get()) img->sprite = controller->leftHandOccupied ? PickSpr : DropSpr;
}

void CrossHair::BrnrBtnCall() { controller->Hearth(hit, leftCrosshair); }

void CrossHair::FridgeBtnCall() { fridgeOpener->OpenOrClose(leftCrosshair, hit); }

// ---------------------------------------------------------------- touch ray

void CrossHair::CheckObjectOnTouch() {
    const bool got = Cast({touchPos.x, touchPos.y, 0.0f}, rayCastLength);
    engine::Collider* col = got ? hit.collider.get() : nullptr;
    if (!col) {
        Show(NormalClr, handName, false);
        return;
    }
    engine::GameObject& aimed = col->gameObject();
    TapAndHold* hold = aimed.GetComponentInChildren<TapAndHold>(true);
    if (hold) hittingObject = &aimed;
    RefreshOccupancy();
    const bool usable = (!handOccupyStatus && aimed.CompareTag(Tags::Pickable)) ||
                        (handOccupyStatus && aimed.CompareTag(Tags::Dropable));
    if (usable && hold) {
        hold->SetEnabled(true);
        hold->SetCrossHair(this);
    }
}

void CrossHair::PickObjectOnTouch() {
    const bool got = Cast({touchPos.x, touchPos.y, 0.0f}, rayCastLength);
    Classify(got);
    if (engine::Collider* col = got ? hit.collider.get() : nullptr)
        engine::Log::Info("CrossHair: touch ray hit '" + col->gameObject().name() + "'");
}

}  // namespace salon
