#pragma once
// Keeps a camera exactly where the view camera is, whatever it hangs from:
// the kitchen draws worked items and the hands with cameras of their own,
// and they must see from the same eye as the view, also while the arms
// lean in or stand at the board.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon::content {

class CameraTwin : public engine::Component {
public:
    engine::Ref<engine::Transform> source;

    void LateUpdate() override;
};

}  // namespace salon::content
