#pragma once
// A hair piece: the tools whose tags are in HairTags take it off; the styling
// tools whose tags are in HairTagsNot make it visible. The two lists are read
// independently, so one tag may do both.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace salon {

class HairScript : public engine::Component {
public:
    std::vector<std::string> HairTags;
    std::vector<std::string> HairTagsNot;
    bool generateParticles = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace salon
