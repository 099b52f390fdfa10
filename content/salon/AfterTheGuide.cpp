#include "content/salon/AfterTheGuide.h"

#include "engine/core/GameObject.h"
#include "src/common/Tags.h"
#include "src/gameplay/FirstTimeUserExperience.h"

namespace salon::content {

void AfterTheGuide::Update() {
    const FirstTimeUserExperience* walk = walkthrough.get();
    if (walk && walk->step() <= FirstTimeUserExperience::kLastStep) return;
    // Only what is still untagged: the razor, say, stays with its foam gate
    // if the gate has not handed it over.
    for (auto& [object, tag] : giveBack)
        if (engine::GameObject* o = object.get(); o && o->CompareTag(Tags::Untagged)) o->SetTag(tag);
    SetEnabled(false);
}

}  // namespace salon::content
