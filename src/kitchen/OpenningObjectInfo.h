#pragma once
// The data of one door, drawer or fridge: whether it is open, where a hand
// grips it to open and to close it, the tweens that swing or slide it, and
// the object tagged while it stands open. Each door keeps its own record.

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
class TweenPosition;
class TweenRotation;
}  // namespace engine

namespace salon {

struct OpenningObjectInfo {
    bool FridgeOpened = false;
    engine::Ref<engine::Transform> IKPos;
    engine::Ref<engine::Transform> ClosingIkPos;
    engine::Ref<engine::TweenRotation> FridgeDoorTween;
    engine::Ref<engine::TweenPosition> PositionTween;
    engine::Ref<engine::GameObject> ClosingTagObject;
};

}  // namespace salon
