#pragma once
// Builds the walking player: a body that walks and turns, the first-person
// camera on it, the two IK arms with their hands controller below the
// camera, and the walking HUD (a pointer per hand with its pick button and
// label, the joystick and the swipe pad). Scene builders and tests share it,
// so the game and its tests run the same rig.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace salon {

class ArmsRig;
class ChefController;
class CrossHair;
class FirstPersonController;
class TouchPad;
class VirtualJoystick;

struct WalkingPlayer {
    engine::Ref<engine::GameObject> body;  // tagged "Player", feet at its origin
    engine::Ref<FirstPersonController> controller;
    engine::Ref<engine::Camera> camera;  // tagged "MainCamera"
    engine::Ref<engine::GameObject> arms;
    engine::Ref<ChefController> hands;
    engine::Ref<ArmsRig> rig;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Canvas> hud;
    engine::Ref<CrossHair> rightPointer, leftPointer;
    engine::Ref<engine::Button> rightPickBtn, leftPickBtn;
    engine::Ref<engine::Text> rightLabel, leftLabel;
    engine::Ref<VirtualJoystick> joystick;
    engine::Ref<TouchPad> touchPad;
    engine::SpritePtr pickSprite, dropSprite;
};

struct WalkingPlayerOptions {
    engine::Vec3 feet;
    float yaw = 0.0f;
    float eyeHeight = 1.6f;
    // Where the arms hang in the camera's space; their hold poses sit 0.7 above.
    engine::Vec3 armsOffset{0.0f, -1.05f, 0.45f};
    float bentRange = 0.9f;
    bool hud = true;
};

WalkingPlayer BuildWalkingPlayer(engine::Engine& e, const WalkingPlayerOptions& options = {});

}  // namespace salon
