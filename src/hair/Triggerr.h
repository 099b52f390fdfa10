#pragma once
// A shaving-patch placeholder kept for scenes that still carry it: it holds
// its settings and reacts to nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {

class ObjectPooling;

class Triggerr : public engine::Component {
public:
    std::vector<std::string> HairTags;
    engine::Ref<ObjectPooling> HairParticlePool;
};

}  // namespace salon
