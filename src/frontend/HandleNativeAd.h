#pragma once
// On a pause or results panel: the house card shown with the panel, and gone
// with it. With no ad service there is no card.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace salon {

class HandleNativeAd : public engine::Component {
public:
    engine::Ref<engine::GameObject> cpAd;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace salon
