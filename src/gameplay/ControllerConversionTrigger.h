#pragma once
// A salon chair: where its customer sits, the point the barber camera orbits,
// and a trigger volume in front of it. Walking into the volume holding a hair
// tool offers the convert button that switches to barber mode.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace salon {

class ControllerConverter;
class Customer;

class ControllerConversionTrigger : public engine::Component {
public:
    engine::Ref<ControllerConverter> controllerConvertor;
    engine::Ref<engine::Transform> camTarget;
    engine::Ref<engine::Transform> customerSittingPosition;
    engine::Ref<engine::Transform> apronAdjustingPosition;
    // The customer seated here last; it stays set after the customer leaves.
    engine::Ref<Customer> curCustomer;
    engine::EventList<> OnSeatTaken, OnSeatVacant;

private:
    bool IsSeatAvailable = true;

public:
    bool isSeatAvailable() const { return IsSeatAvailable; }
    // Raises the seat-taken or seat-vacant event first, even when the value
    // does not change, then stores it.
    void isSeatAvailable(bool value);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace salon
