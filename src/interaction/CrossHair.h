#pragma once
// A hand's pointer in walking mode: a reticle at the screen centre with a
// pick button and a label. Every physics step it casts a short ray from the
// centre, classifies what it hits by role tag, tints the reticle, names the
// aimed object and shows the pick button only when the hand can use the aim.
// The button hands the last hit to the hands controller. One pointer serves
// the right hand, one the left (`leftCrosshair`).

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace salon {

class ChefController;
class DoorOpener;

class CrossHair : public engine::Component {
public:
    bool leftCrosshair = false;
    bool handOccupyStatus = false;
    uint32_t HittingMask = 0;
    engine::Ref<engine::Image> crossHair;
    engine::Ref<ChefController> controller;
    engine::Color NormalClr;
    engine::Color PickableClr;
    engine::Color DropableClr;
    engine::Ref<engine::Button> PickBtn;
    engine::SpritePtr PickSpr;
    engine::SpritePtr DropSpr;
    engine::Ref<engine::GameObject> BrnrBtn;
    engine::Ref<engine::GameObject> FridgeBtn;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Image> PickBtnImg;
    engine::Vec3 screenRaycastPosition;
    engine::Ref<DoorOpener> fridgeOpener;
    engine::Ref<engine::Text> curAimmingObj;
    engine::Vec2 touchPos;
    engine::Ray ray;
    engine::RaycastHit hit;
    std::string handName;
    float currentTouchInterval = 0.0f;
    float touchIntervalLimit = 2.0f;
    bool touchStarted = false;
    engine::Ref<engine::GameObject> hittingObject;
    engine::RaycastHit hittingObjectRaycast;
    float rayCastLength = 0.1f;

    void PickBtnCall();
    void LeftPickBtnCall();
    void BrnrBtnCall();
    void FridgeBtnCall();
    const engine::RaycastHit& getHit() const { return hit; }
    void CheckObjectOnTouch();
    void PickObjectOnTouch();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Casts from the main camera through a screen point into `hit`.
    bool Cast(const engine::Vec3& screenPoint, float length);
    // Tints, labels and shows or hides the button for the last cast.
    void Classify(bool got);
    void RefreshOccupancy();
    void Show(const engine::Color& colour, const std::string& label, bool button);
    void PlaceAtScreenCentre();
};

}  // namespace salon
