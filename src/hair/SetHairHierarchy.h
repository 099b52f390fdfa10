#pragma once
// Arranges a dense hairstyle at start: the pieces are authored in four flat
// groups and moved so that every piece of the first group carries one piece
// of each other group, which lets the whole tuft be shown or hidden with its
// first piece.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace salon {

class SetHairHierarchy : public engine::Component {
public:
    int length = 2000;
    std::vector<engine::Ref<engine::Transform>> hairs;
    int deductiveCounter = 0;

    void Start() override;
};

}  // namespace salon
