#pragma once
// Keeps the off-screen arrows beneath the play screen while a card is open
// over it (results, pause, objective, a failed level...): an arrow pointing
// at the apron hanger belongs to the salon, not on top of the card that
// says how the customer went. The arrows come back on top when the last
// card closes. Sits beside the arrows' canvas.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace salon::content {

class UnderModals : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::GameObject>> cards;
    int beneath = 0;  // the sorting order while a card is open

    void LateUpdate() override;

private:
    int above_ = 0;  // the order it had before a card opened
    bool lowered_ = false;
};

}  // namespace salon::content
