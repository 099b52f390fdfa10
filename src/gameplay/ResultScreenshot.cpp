#include "src/gameplay/ResultScreenshot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "src/frontend/CapturedPicture.h"

namespace salon::ResultScreenshot {

namespace {
// Between two tries of a file that is there but does not decode: the log
// line of a bad file is then written a few times, not once per frame.
constexpr float kRetryInterval = 0.5f;
}  // namespace

engine::Sequence Take(engine::Ref<engine::GameObject> canvas, std::string fileName) {
    if (engine::DataFolder::Exists(fileName)) engine::DataFolder::Delete(fileName);
    // Only the drawing is hidden. Switching the object off would stop every
    // sequence and scheduled call below it for good: the clock's countdown,
    // the toaster's messages, whatever the screen was animating.
    engine::Ref<engine::Canvas> drawn;
    if (canvas) {
        drawn = canvas->GetComponent<engine::Canvas>();
        if (!drawn)
            engine::Log::WarningOnce("result screenshot: '" + canvas->name() +
                                     "' has no canvas to hide; the capture shows the interface");
    }
    // The house adverts lie over the play too; the picture is of the haircut.
    engine::Ref<engine::Canvas> adverts;
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get())
        adverts = ads->gameObject().GetComponent<engine::Canvas>();
    const bool hid = drawn && drawn->enabled();
    const bool hidAds = adverts && adverts->enabled();
    if (hid) drawn->SetEnabled(false);
    if (hidAds) adverts->SetEnabled(false);
    engine::ScreenCapture::CaptureScreenshot(fileName);
    co_await engine::EndOfFrame();
    if (hid && drawn) drawn->SetEnabled(true);
    if (hidAds && adverts) adverts->SetEnabled(true);
}

engine::TexturePtr Decode(const std::string& fileName) { return CapturedPicture::Read(fileName); }

engine::Sequence Load(engine::Ref<engine::Image> target, std::string fileName) {
    co_await engine::Frames(10);
    const double start = engine::Time::realtimeSinceStartup();
    double nextTry = start;
    engine::TexturePtr tex;
    while (!tex) {
        const double now = engine::Time::realtimeSinceStartup();
        if (now - start > kLoadPatience) break;
        if (now >= nextTry && engine::DataFolder::Exists(fileName)) {
            tex = Decode(fileName);
            nextTry = now + kRetryInterval;
        }
        if (!tex) co_await engine::NextFrame();
    }
    if (!tex) {
        engine::Log::Warning("result screenshot '" + fileName + "' could not be read within " +
                             std::to_string(static_cast<int>(kLoadPatience)) +
                             " s; the results panel is shown without it");
        if (target) target->sprite = nullptr;
        co_return;
    }
    co_await engine::RealSeconds(1.0f);
    if (!target) co_return;
    target->sprite = CapturedPicture::WholeSprite(tex);
}

}  // namespace salon::ResultScreenshot
