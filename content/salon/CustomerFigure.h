#pragma once
// The seated customer's body, modelled in the chair's pose: the origin is
// the seat, the customer faces +z. Each mesh is white where the material
// colours it (the shirt's, the trousers', the skin's), so one skin material
// gives the neck and the hands the head's own tone and a shirt material
// recolours the whole shirt.

#include "engine/render/Mesh.h"

namespace salon::content {

struct FigureCut {
    bool longSleeves = false;
    bool collar = true;  // a turned-down collar; without one, a round neck
};

// Chest, shoulders, upper arms (and forearms in long sleeves), the collar.
const engine::MeshPtr& CustomerShirt(const FigureCut& cut);
// Neck and hands, and the forearms out of short sleeves.
const engine::MeshPtr& CustomerSkin(const FigureCut& cut);
// Hips, thighs along the seat, shins down to the footrest.
const engine::MeshPtr& CustomerTrousers();
// Both shoes, on the footrest.
const engine::MeshPtr& CustomerShoes();

}  // namespace salon::content
