#pragma once
// A coin display: mirrors the balance into the text on its own object,
// every frame, as a plain number.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace salon {

class CoinUpdate : public engine::Component {
public:
    engine::Ref<engine::Text> txt;

    void Start() override;
    void Update() override;
};

}  // namespace salon
