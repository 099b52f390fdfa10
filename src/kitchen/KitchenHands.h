#pragma once
// What the kitchen actions ask of the hands again and again: the component
// of a kind on what a hand holds, the tilt tween on a hand target, and a
// blend of both weights of one hand.

#include "engine/core/GameObject.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"

namespace engine {
class TweenRotation;
}

namespace salon {

class Chef;

// The T on the object the hand holds, or null (an empty hand, or something else).
template <class T>
T* HeldWith(const ChefController* hands, bool left) {
    const Pickable* held = hands ? (left ? hands->leftCurPicked : hands->curPicked).get() : nullptr;
    return held ? held->gameObject().GetComponent<T>() : nullptr;
}

// The rotation tween that tilts a hand target, if it has one.
engine::TweenRotation* TiltOf(engine::Transform* target);

// Blends the hand's position and rotation weights together through the action.
void BlendHand(Chef& action, bool left, float target, float speed);

}  // namespace salon
