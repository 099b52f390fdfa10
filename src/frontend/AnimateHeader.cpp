/*
 * Swaps an image between two sprites on a repeating call that OnEnable starts and OnDisable
 * cancels.
 */
#include "src/frontend/AnimateHeader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace salon {

void AnimateHeader::Start() { image = gameObject().GetComponent<engine::Image>(); }

void AnimateHeader::OnEnable() { InvokeRepeating(&AnimateHeader::Animate, 0.5f, 0.5f, "Animate"); }

void AnimateHeader::OnDisable() { CancelInvoke(&AnimateHeader::Animate); }

void AnimateHeader::Animate() {
    if (headerSprites.size() < 2) {
        engine::Log::WarningOnce("AnimateHeader on '" + name() + "' needs two header sprites");
        return;
    }
    // spriteOne holds the coming choice: starting true, the first tick shows sprite 1, the second
    // sprite 0.
    image->sprite = spriteOne ? headerSprites[1] : headerSprites[0];
    spriteOne = !spriteOne;
}

}  // namespace salon
