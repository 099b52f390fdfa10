#include "src/hair/CutSceneObjectOnEnable.h"

namespace salon {

void CutSceneObjectOnEnable::OnEnable() { SetRelated(true); }
void CutSceneObjectOnEnable::OnDisable() { SetRelated(false); }

void CutSceneObjectOnEnable::SetRelated(bool active) {
    // A prop destroyed with its scene is simply gone; the others still follow.
    for (auto& obj : relatedObjects)
        if (obj) obj->SetActive(active);
}

}  // namespace salon
