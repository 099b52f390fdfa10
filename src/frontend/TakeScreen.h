#pragma once
// Tries the screen-capture path on the device: a touch anywhere captures
// "screenshot.png" into the data folder and shows it in an image 10 frames
// later.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
}

namespace salon {

class TakeScreen : public engine::Component {
public:
    static constexpr const char* kFileName = "screenshot.png";

    engine::Ref<engine::Image> img;

    // A touch is looked for once a frame: a physics step may come twice in
    // one frame or not at all, which would start a capture twice or miss it.
    void Update() override;

private:
    engine::Sequence CaptureAndShow();
};

}  // namespace salon
