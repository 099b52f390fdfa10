/*
 * Tries a screenshot round trip: a coroutine captures a picture, pauses and then starts the load
 * into LEScreenShot. The two halves share imageName, so the load reads the file the capture asked
 * for.
 */
#include "src/frontend/TestScript.h"

#include "engine/core/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Image.h"
#include "src/frontend/CapturedPicture.h"

namespace salon {

void TestScript::test() { StartSequence(Test()); }

engine::Sequence TestScript::Test() {
    co_await TakeScreenshot();
    co_await engine::Seconds(2.0f);
    // Started on its own rather than awaited, so Test ends here while the load goes on.
    StartSequence(LoadScreenShot());
}

engine::Sequence TestScript::TakeScreenshot() {
    imageName = "Level.png";
    // On this desktop every file of the game lives in its data folder.
    if (engine::DataFolder::Exists(imageName)) {
        // A file left from an earlier run could otherwise be loaded as if it were the new capture.
        engine::DataFolder::Delete(imageName);
        engine::Log::Info("TestScript: removed the old " + imageName);
    }
    engine::ScreenCapture::CaptureScreenshot(imageName);
    engine::Log::Info("TestScript: capturing " + imageName);
    co_await engine::EndOfFrame();
}

engine::Sequence TestScript::LoadScreenShot() {
    co_await engine::Frames(10);
    engine::TexturePtr tex = CapturedPicture::Read(imageName);
    if (!tex) {
        engine::Log::Info("TestScript: " + imageName + " is not there to load");
        co_return;
    }
    engine::Log::Info("TestScript: loaded " + imageName + " (" + std::to_string(tex->width()) + "x" +
                      std::to_string(tex->height()) + ")");
    // LEScreenShot is tested only after this wait, as it may be gone by then.
    co_await engine::RealSeconds(1.0f);
    if (LEScreenShot) LEScreenShot->sprite = CapturedPicture::WholeSprite(tex);
    engine::Log::Info("TestScript: " + imageName + " is shown");
}

}  // namespace salon
