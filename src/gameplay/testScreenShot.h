#pragma once
// Runs the gameplay manager's own result-screenshot pair and counts the runs
// on screen, to try the capture path of the results panel on a device.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace salon {

class testScreenShot : public engine::Component {
public:
    engine::Ref<engine::Text> t;

    void s();

private:
    engine::Sequence S();
    int i = 0;
};

}  // namespace salon
