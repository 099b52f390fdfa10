#include "content/GamePlayScene.h"

#include "content/salon/SalonRoom.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace salon::content {

void BuildGamePlayScene(engine::Engine& engine, const LaunchSettings& /*launch*/) {
    SalonRoom room = BuildSalonRoom(engine, 2);
    engine::GameObject* cam = engine.CreateObject("MainCamera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(room.playerStart->position() + engine::Vec3{0, 1.65f, 0});
    cam->transform().SetEulerAngles({12, 0, 0});
    auto* c = cam->AddComponent<engine::Camera>();
    c->fieldOfView = 62;
    c->nearClipPlane = 0.05f;
    c->farClipPlane = 60;
}

}  // namespace salon::content
