#pragma once
// Lives across scene loads and writes one log line for each press that lands
// on a control: "clickedBtn.name " and the control's name.

#include "engine/core/Component.h"

namespace salon {

class GAManager : public engine::Component {
public:
    void Awake() override;
    void Update() override;
};

}  // namespace salon
