#pragma once
// A door, drawer or fridge that a hand can open and close. It sits above the
// colliders the pointer hits, holds its own state, and plays its tweens.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "src/kitchen/OpenningObjectInfo.h"

namespace salon {

class OpenningObject : public engine::Component {
public:
    OpenningObjectInfo Info;
    engine::EventList<> OnOpen;
    engine::EventList<> OnClose;

    void TweenPlayForward();
    void TweenPlayReverse();
    void TweenResetToBegining();
};

}  // namespace salon
