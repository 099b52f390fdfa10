#pragma once
// Opening and closing doors, drawers and the fridge. A hand pointer's door
// button sends that hand to the aimed door's grip (the closing grip when it
// is open), the door swings or slides, and the hand comes back. The state
// of each door lives with the door.
//
// The component sits on the arms object beside the hands controller.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/DoorOpener.h"

namespace engine {
class GameObject;
class Transform;
class TweenRotation;
}  // namespace engine

namespace salon {

class ChefController;
class OpenningObject;
struct OpenningObjectInfo;

class FridgeOpener : public DoorOpener {
public:
    // A single-door copy of the door data, kept from the scene; the opening
    // works with the data of the door that was hit.
    bool FridgeOpened = false;
    engine::Ref<engine::Transform> IKPos;
    engine::Ref<engine::Transform> ClosingIkPos;
    engine::Ref<engine::TweenRotation> FridgeDoorTween;
    engine::Ref<engine::GameObject> ClosingTagObject;
    engine::Ref<OpenningObject> curObjectOpenning;
    OpenningObjectInfo* curObject = nullptr;  // the data of curObjectOpenning
    engine::Ref<ChefController> myController;
    // Blends started by the opener: left position, left rotation, right
    // position, right rotation.
    engine::SequenceHandle one;
    engine::SequenceHandle two;
    engine::SequenceHandle three;
    engine::SequenceHandle four;

    void OpenOrClose(bool left, const engine::RaycastHit& hit) override;

    void Awake() override;

private:
    engine::Sequence Work(bool left, engine::Ref<OpenningObject> door);
};

}  // namespace salon
