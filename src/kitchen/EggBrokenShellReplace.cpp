/*
 * Swaps the egg's own renderer, looked up at wake, for the shells object; with either one absent,
 * the other step still happens.
 */
#include "src/kitchen/EggBrokenShellReplace.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace salon {

void EggBrokenShellReplace::Awake() { myRenderer = gameObject().GetComponent<engine::MeshRenderer>(); }

void EggBrokenShellReplace::Replace() {
    broken = true;
    if (engine::MeshRenderer* r = myRenderer.get()) r->SetEnabled(false);
    if (engine::GameObject* s = shells.get()) s->SetActive(true);
}

}  // namespace salon
