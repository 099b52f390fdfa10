#pragma once
// The mesh-cut trigger on a scissor blade: while the scissors are being
// dragged, every sliceable hair mesh the blade enters is cut along the
// blade's plane. The tip side falls away through the world (a body with
// nothing solid, which the physics world moves without Bullet), lands and
// fades a few seconds later; the root side stays on the head with its trigger volume
// fitted to what is left.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "src/common/Tags.h"

namespace salon {

class ExampleUseof_MeshCut : public engine::Component {
public:
    engine::MaterialPtr capMaterial;
    float cutDelay = 1.0f;
    uint32_t mask = 0;
    float rayCastLength = 0.5f;
    std::vector<std::string> tagsToDetect{std::string(Tags::LeftCut), std::string(Tags::RightCut),
                                          std::string(Tags::UpCut), std::string(Tags::DownCut)};
    bool generateParticles = true;
    engine::Vec3 offsetPosition;
    float timeTrack = 0.0f;
    bool cut = false;

    void OnTriggerEnter(engine::Collider& other) override;

    // Fits the piece's trigger to its current mesh (a mesh trigger takes the
    // mesh, a box is fitted around it), so a shortened strand is no longer
    // touched where it used to hang.
    static void FitTriggerToMesh(engine::GameObject& piece);
};

}  // namespace salon
