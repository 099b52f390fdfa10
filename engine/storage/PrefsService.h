#pragma once
// Plugs the stored preferences into the frame: pending changes are committed
// on the engine's unscaled clock (so they go out while play is stopped at
// time scale 0) and the store is closed, committing, when the engine shuts
// down.

#include "engine/core/Engine.h"

namespace engine {

class PrefsService : public Subsystem {
public:
    explicit PrefsService(Engine& engine) : engine_(engine) {}
    void Tick() override;
    void Shutdown() override;

private:
    Engine& engine_;
};

}  // namespace engine
