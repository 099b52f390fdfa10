#pragma once
// Marks an object that an adjusting point may catch and snap into place
// (the apron on a customer).

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace salon {

class AdjustMe : public engine::Component {
public:
    // Raised when an adjusting point starts snapping this object.
    engine::EventList<> OnAdjusted;
};

}  // namespace salon
