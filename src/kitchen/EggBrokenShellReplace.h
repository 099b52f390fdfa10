#pragma once
// On every egg that can be picked: turns the whole egg into its broken half
// shells when it is cracked. The egg stays in the hand, showing only the
// shells, and stays broken for good.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace salon {

class EggBrokenShellReplace : public engine::Component {
public:
    engine::Ref<engine::GameObject> shells;  // a child of the egg, inactive until cracked
    engine::Ref<engine::MeshRenderer> myRenderer;
    bool broken = false;

    void Replace();

    void Awake() override;
};

}  // namespace salon
