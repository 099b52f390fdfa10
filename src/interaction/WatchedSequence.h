#pragma once
// A sequence started through a handle can be stopped by whoever holds the
// handle, so waiting for "the fade I started" to end cannot rely on the
// fade running out. A watched start hands back a flag that turns true when
// the sequence ends, whether it ran out or was stopped.

#include <memory>

#include "engine/core/Sequence.h"

namespace engine {
class Component;
}

namespace salon {

// Starts `sequence` on `host`'s object into `handle`; the flag turns true
// when it ends (at once when it could not be started).
std::shared_ptr<bool> StartWatched(engine::Component& host, engine::Sequence sequence, engine::SequenceHandle& handle);

// Waits until a watched sequence has ended (no wait when it already has).
engine::Sequence UntilDone(std::shared_ptr<bool> done);

}  // namespace salon
