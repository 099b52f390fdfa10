/*
 * Enters the game's two numbered camera layers into the engine's layer table once per process,
 * both at program load and ahead of each lookup through Index.
 */
#include "src/common/Layers.h"

#include "engine/core/GameObject.h"

namespace salon {

void Layers::Register() {
    static const bool done = [] {
        engine::LayerMask::Register(kCamera1, Camera1);
        engine::LayerMask::Register(kCamera2, Camera2);
        return true;
    }();
    (void)done;
}

int Layers::Index(std::string_view name) {
    Register();
    return engine::LayerMask::NameToLayer(name);
}

namespace {
[[maybe_unused]] const bool registeredAtLoad = (Layers::Register(), true);
}  // namespace

}  // namespace salon
