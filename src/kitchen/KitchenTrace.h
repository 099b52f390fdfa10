#pragma once
// Every kitchen action writes what the player saw it do to the trace as
// {"kind":"kitchen","action":...,"event":...}: its start, its end and what
// came of it (a yolk, slices, a stage of filling, a dropped ball, ...).
//
//   KitchenTrace(KitchenEvent("egg", "yolk").Str("hand", "right"));

#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Trace.h"

namespace salon {

inline engine::JsonObject KitchenEvent(std::string_view action, std::string_view event) {
    engine::JsonObject line;
    line.Str("action", action).Str("event", event);
    return line;
}

inline void KitchenTrace(const engine::JsonObject& line) { engine::Trace::Emit("kitchen", line); }

inline const char* HandName(bool left) { return left ? "left" : "right"; }

}  // namespace salon
