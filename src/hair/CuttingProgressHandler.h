#pragma once
// Fades a hair material and fills a progress slider while a tool touches the
// hair. The longer the contact lasts, the faster both move; they keep their
// values when the contact stops.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"

namespace salon {

class CuttingProgressHandler : public engine::Component {
public:
    std::vector<engine::MaterialPtr> cuttingHariMaterials;
    engine::MaterialPtr currentCuttingHariMaterial;
    float lerpFactorCount = 0.0f;
    float lerpFactor = 0.5f;
    bool triggered = false;
    std::string triggerToCheck;
    engine::Ref<engine::Slider> progressSlider;
    engine::Color desiredColor;
    engine::Color currentDesiredColor;
    engine::Ref<engine::ParticleSystem> cuttingParticle;

    void CustomTriggerEnter();
    void CustomTriggerExit();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace salon
