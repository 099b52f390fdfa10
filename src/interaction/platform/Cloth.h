#pragma once
// A light cloth for draped garments (the apron): the vertices of the mesh
// beside it hang from their top band and swing under gravity as the garment
// is carried, dropped or snapped into place. Vertices within `pinBand` of
// the mesh's top stay fixed to the object; the rest follow a damped Verlet
// integration held together by the mesh's own edge lengths.
//
// Cloth that has come to rest on an object that does not move sleeps: it is
// neither stepped nor rewritten until the object moves again. Cloth nobody
// can see (nothing is drawn, or no camera is within `drawDistance`) is not
// stepped either; when a camera comes near it again, a drape that was
// carried meanwhile takes up its hang where the object now is.
//
// Objects that carry a Cloth count as cloth for the rest of the game: an
// adjusting point snaps only cloth onto its pose.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace salon {

class Cloth : public engine::Component {
public:
    float pinBand = 0.05f;  // local units below the top that stay pinned
    float damping = 0.08f;  // share of velocity lost per step
    int iterations = 4;     // constraint passes per step
    engine::Vec3 gravity{0.0f, -9.81f, 0.0f};
    float maxStep = 1.0f / 30.0f;  // longer frames are taken in parts
    float sleepSpeed = 1e-3f;      // units per second below which every vertex counts as still
    int sleepFrames = 30;          // frames of stillness before the cloth sleeps
    float drawDistance = 8.0f;     // farther than this from every camera the cloth is not stepped

    bool asleep() const { return asleep_; }
    // Not stepped because no camera sees it.
    bool unseen() const { return unseen_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Build();
    // The largest distance a vertex moved in the step.
    float Simulate(float dt);

    engine::MeshPtr mesh_;
    std::vector<uint32_t> particleOf_;    // each mesh vertex's particle
    std::vector<engine::Vec3> rest_;      // particles' local positions as authored
    std::vector<engine::Vec3> current_;   // world positions
    std::vector<engine::Vec3> previous_;  // world positions a step ago
    std::vector<uint8_t> pinned_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_;
    std::vector<float> lengths_;
    bool built_ = false;
    bool asleep_ = false;
    bool unseen_ = false;
    int stillFrames_ = 0;
    engine::Mat4 pose_;  // the object's pose when it was last stepped
};

}  // namespace salon
