#pragma once
// Engine-side record of a running sequence (internal to the engine).

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class GameObject;

struct SequenceState {
    uint64_t id = 0;
    Ref<Component> owner;
    GameObject* object = nullptr;
    Sequence::Handle root;
    Sequence::Handle current;  // innermost suspended frame
    Wait wait;
    long long eofPass = 0;
    bool running = false;
    bool stopRequested = false;
    bool failed = false;
    bool finished = false;
    std::string error;
};

}  // namespace engine
