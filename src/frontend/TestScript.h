#pragma once
// Tries the result-screenshot pair on the device: capture "Level.png" into
// the data folder, wait, and load it into an image, as the results panel
// does after a hand-in.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
}

namespace salon {

class TestScript : public engine::Component {
private:
    std::string imageName = "Level.png";

public:
    engine::Ref<engine::Image> LEScreenShot;

    // Capture, 2 s of game time, then load.
    void test();
    // The two halves, each usable on its own.
    engine::Sequence TakeScreenshot();
    engine::Sequence LoadScreenShot();

private:
    engine::Sequence Test();
};

}  // namespace salon
