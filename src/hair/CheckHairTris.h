#pragma once
// Hides a sliced hair piece once too little of it is left to see: a stub of
// a few triangles at the scalp reads as cut hair, not as a strand.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace salon {

class CheckHairTris : public engine::Component {
public:
    int trisLimit = 30;
    engine::MeshPtr hairMesh;

    void CheckTris();

    void Start() override;
};

}  // namespace salon
