/*
 * Drives the hair fade and the progress slider from a contact flag. Start picks the material for
 * the current level and sets its start and end colours. The trigger callbacks and the two custom
 * entry points set the same flag, and Update advances both values while it is set.
 */
#include "src/hair/CuttingProgressHandler.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/frontend/Global.h"

namespace salon {

void CuttingProgressHandler::Start() {
    const int level = Global::Level;
    // Without a material Start leaves the pointer as it is; Update tests it, so the slider can
    // still fill without a fade.
    if (level < 0 || level >= static_cast<int>(cuttingHariMaterials.size()) ||
        !cuttingHariMaterials[static_cast<size_t>(level)]) {
        engine::Log::Warning("CuttingProgressHandler on '" + gameObject().name() + "' has no hair material for level " +
                             std::to_string(level) + "; the hair does not fade");
        return;
    }
    currentCuttingHariMaterial = cuttingHariMaterials[static_cast<size_t>(level)];
    engine::Color c = currentCuttingHariMaterial->GetColor("_TintColor");
    c.a = 1.0f;
    currentCuttingHariMaterial->SetColor("_TintColor", c);
    // Same tint at zero alpha, so the lerp changes only transparency.
    desiredColor = {c.r, c.g, c.b, 0.0f};
    currentDesiredColor = currentCuttingHariMaterial->GetColor("_TintColor");
}

void CuttingProgressHandler::CustomTriggerEnter() { triggered = true; }
void CuttingProgressHandler::CustomTriggerExit() { triggered = false; }

void CuttingProgressHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(triggerToCheck)) triggered = true;
}

void CuttingProgressHandler::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(triggerToCheck)) triggered = false;
}

void CuttingProgressHandler::Update() {
    if (!triggered) return;
    if (cuttingParticle && !cuttingParticle->isPlaying()) cuttingParticle->Play();
    const float dt = engine::Time::deltaTime();
    // Contact time builds up here and is not reset on exit, so a later touch resumes at the pace
    // reached. With lerpFactor 0.5 and 0.02 s frames, one second gives 0.5 and t = 0.01.
    lerpFactorCount += lerpFactor * dt;
    const float t = lerpFactorCount * dt;
    if (currentCuttingHariMaterial) {
        currentDesiredColor = engine::Color::Lerp(currentDesiredColor, desiredColor, t);
        currentCuttingHariMaterial->SetColor("_TintColor", currentDesiredColor);
    }
    progressSlider->SetValue(engine::Lerp(progressSlider->value(), 1.0f, t));
}

}  // namespace salon
