#pragma once
// Where the barber camera starts and which side of the head it shows. On
// every switch into barber mode the camera is put in front of the seated
// customer's face before the orbit camera reads its pose; the side buttons
// swing the orbit to the left, back, right and front of the head.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {
class CameraMovement;
class ControllerConverter;
}  // namespace salon

namespace salon::content {

class BarberView : public engine::Component {
public:
    engine::Ref<CameraMovement> orbit;
    engine::Ref<ControllerConverter> converter;
    float startDistance = 0.5f;
    float pitch = 12.0f;  // degrees down onto the head
    static constexpr int kSides = 4;

    // The orbit's yaw for a side: 0 front (facing the customer), 1 the
    // customer's right, 2 the back, 3 the customer's left.
    static float SideYaw(int side);

    void NextSide();
    void PreviousSide();

    void OnEnable() override;

private:
    void TurnTo(int side);
};

}  // namespace salon::content
