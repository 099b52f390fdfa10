/*
 * Grows a liquid body through a list of scales while a matching stream stays in its trigger.
 * Entering a stream collider stores the carrier behind it, and later trigger steps check that
 * stored carrier before asking for one step of growth. The stage index and the fraction done
 * within that stage carry the progress between calls.
 */
#include "src/kitchen/LiquidGrow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "src/common/Tags.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/LiquidCarrier.h"

namespace salon {

void LiquidGrow::Awake() {
    filledAmount = 0.0f;
    if (newMaterial) return;
    if (auto* r = gameObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
        // The clone keeps this body's texture shifts off other renderers that share the material.
        if (engine::MaterialPtr m = r->sharedMaterial()) newMaterial = m->Clone();
        if (newMaterial) r->SetSharedMaterial(newMaterial);
    }
}

void LiquidGrow::GrowLiquid() {
    const int stages = static_cast<int>(scale.size());
    if (stages < 2) {
        if (!warnedStages_)
            engine::Log::Warning("LiquidGrow on '" + gameObject().name() +
                                 "': needs at least two scales to grow, has " + std::to_string(stages));
        warnedStages_ = true;
        return;
    }
    scalingElement = std::clamp(scalingElement, 0, stages - 2);
    // The clamp below makes percent exactly 1 at a stage's end, so the equality is reliable. The
    // next stage begins one call later, and the last one stays at 1.
    if (percent == 1.0f && scalingElement + 1 < stages - 1) {
        ++scalingElement;
        percent = 0.0f;
    }
    const float dt = engine::Time::deltaTime();
    // A time of zero or less completes a stage in one call instead of dividing by it.
    const float step = growTimePerUnit > 0.0f ? dt / growTimePerUnit : 1.0f;
    percent = std::clamp(percent + step, 0.0f, 1.0f);
    materialOffset.x += engine::Random::Range(0.0f, 0.2f);
    materialOffset.y += engine::Random::Range(0.0f, 0.2f);
    if (newMaterial) newMaterial->SetTextureOffset("_MainTex", materialOffset);
    const size_t i = static_cast<size_t>(scalingElement);
    transform().SetLocalScale(engine::Vec3::Lerp(scale[i], scale[i + 1], percent));
    // With three scales, the first stage ends at 1 * 2 / 3 and the second at 1 * 3 / 3 = 1.
    filledAmount = percent * static_cast<float>(scalingElement + 2) / static_cast<float>(stages);
    // A finished last stage keeps percent at 1 on further calls, so the stored index holds back
    // repeated traces.
    if (percent == 1.0f && reportedStage_ < scalingElement) {
        reportedStage_ = scalingElement;
        KitchenTrace(KitchenEvent("pour", "stage")
                         .Str("container", gameObject().name())
                         .Int("stage", scalingElement + 1)
                         .Int("of", stages - 1)
                         .Num("filled", filledAmount));
    }
}

void LiquidGrow::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::LiquidStream)) return;
    if (LiquidCarrier* c = other.gameObject().GetComponentInParent<LiquidCarrier>()) fallingLiquid = c;
}

void LiquidGrow::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::LiquidStream)) return;
    const LiquidCarrier* c = fallingLiquid.get();
    if (c && c->LiquidInd == LiquidInd && c->pouring) GrowLiquid();
}

}  // namespace salon
