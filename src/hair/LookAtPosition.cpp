#include "src/hair/LookAtPosition.h"

#include "engine/core/GameObject.h"

namespace salon {

void LookAtPosition::Start() { anim = gameObject().GetComponent<engine::Animator>(); }

void LookAtPosition::OnAnimatorIK(int /*layerIndex*/) {
    anim->SetLookAtPosition(target->position());
    // The head alone follows; the body stays seated.
    anim->SetLookAtWeight(1.0f, 0.0f, 1.0f);
}

}  // namespace salon
