#include "src/frontend/TakeScreen.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "src/frontend/CapturedPicture.h"

namespace salon {

void TakeScreen::Update() {
    if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
        StartSequence(CaptureAndShow());
}

engine::Sequence TakeScreen::CaptureAndShow() {
    engine::ScreenCapture::CaptureScreenshot(kFileName);
    co_await engine::Frames(10);
    // Whatever capture is newest by now; none yet leaves the image as it is.
    engine::TexturePtr tex = CapturedPicture::Read(kFileName);
    if (!tex) {
        engine::Log::Info(std::string("TakeScreen: ") + kFileName + " is not there yet");
        co_return;
    }
    if (img) img->sprite = CapturedPicture::WholeSprite(tex);
}

}  // namespace salon
