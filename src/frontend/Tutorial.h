#pragma once
// The tap-to-start overlay shown once per installation at the start of a
// level: it stops the game, rings the two pointers, shows arrows and a line
// of text, and lets play begin when the player taps.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace salon {

class Tutorial : public engine::Component {
public:
    engine::Ref<engine::Image> leftCircle, rightCircle;
    engine::Ref<engine::GameObject> lArrow, rArrow, Text;
    engine::Ref<engine::Transform> lCrossHair, rCrossHair;

    // The overlay's full-screen button.
    void Tap();

    void Start() override;

private:
    engine::Sequence FillRings();
};

}  // namespace salon
