#pragma once
// Showing and hiding the game's panels. Every change is written to the trace
// so a whole play can be checked from outside, and a panel the scene forgot
// to set is reported instead of cutting the caller's step short.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"

namespace salon {

inline void SetPanel(const engine::Ref<engine::GameObject>& panel, bool shown, std::string_view owner,
                     std::string_view field) {
    engine::GameObject* p = panel.get();
    if (!p) {
        engine::Log::WarningOnce(std::string(owner) + ": panel " + std::string(field) + " is not set");
        return;
    }
    p->SetActive(shown);
    engine::Trace::Emit("panel", engine::JsonObject().Str("name", p->name()).Bool("shown", shown));
}

}  // namespace salon
