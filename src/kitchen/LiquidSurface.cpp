/*
 * Holds a liquid surface to the heading its mesh had at Awake, by rewriting the yaw once a frame
 * in an endless sequence. Awake must have read the angles before the leveller starts, or it would
 * level to the default heading.
 */
#include "src/kitchen/LiquidSurface.h"

#include "engine/core/GameObject.h"
#include "src/kitchen/Lid.h"

namespace salon {

void LiquidSurface::Awake() {
    if (engine::Transform* mesh = SurfaceMesh.get()) {
        initRotation = mesh->rotation();
        initEulerAngles = mesh->eulerAngles();
    }
}

void LiquidSurface::StartLevelSurface() {
    // Repeating the leveller would change nothing but the work done.
    StopSequence(leveller_);
    leveller_ = StartSequence(LevelSurface());
}

engine::Sequence LiquidSurface::LevelSurface() {
    for (;;) {
        engine::Transform& t = transform();
        const engine::Vec3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, initEulerAngles.y, e.z});
        Lid* l = lid.get();
        // While the lid reports overflow the mesh is left alone, so it turns along with its
        // parent.
        if (engine::Transform* mesh = SurfaceMesh.get(); mesh && !(l && l->OverFlow)) {
            const engine::Vec3 m = mesh->eulerAngles();
            mesh->SetEulerAngles({m.x, initEulerAngles.y, m.z});
        }
        co_await engine::NextFrame();
    }
}

}  // namespace salon
