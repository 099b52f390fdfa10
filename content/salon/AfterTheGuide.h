#pragma once
// Gives back what the first-time walkthrough took out of reach once it is
// over: the walkthrough leaves the other tools and the trolley's mat
// untagged, and without them the rest of the first customer's haircut (the
// foam, the shave, the trimmer's share) could not be done.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {
class FirstTimeUserExperience;
}

namespace salon::content {

class AfterTheGuide : public engine::Component {
public:
    engine::Ref<FirstTimeUserExperience> walkthrough;
    // Each object with the tag it gets back.
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> giveBack;

    void Update() override;
};

}  // namespace salon::content
