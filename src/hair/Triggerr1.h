#pragma once
// A shaving patch: the brush covers it with foam first, the razor then takes
// it off. A patch shaved dry sheds falling hair; a foamed one comes off
// cleanly.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace salon {

class ObjectPooling;

class Triggerr1 : public engine::Component {
public:
    std::vector<std::string> HairTags;
    engine::Ref<ObjectPooling> HairParticlePool;
    // True while the patch has no foam yet.
    bool generateParticles = true;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::MaterialPtr foamMaterial;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace salon
