#include "src/frontend/splashscreen.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "src/common/Panels.h"
#include "src/frontend/Global.h"
#include "src/frontend/MenuSupport.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

void splashscreen::Start() { StartSequence(Run()); }

engine::Sequence splashscreen::Run() {
    engine::Engine& e = gameObject().engine();
    // The black screen is drawn once before the video opens: loading the
    // decoder's libraries and the file takes longer than everything else
    // the first frame does, and the film starts from black anyway.
    co_await engine::NextFrame();
    // The video holds the splash until it ends or a touch cancels it. A
    // player who muted the game hears it muted.
    engine::FullScreenVideo* video = engine::FullScreenVideo::Of(e);
    const bool muted = Prefs::HasKey(PrefKeys::Volume) && Prefs::GetInt(PrefKeys::Volume) == 0;
    if (!video) engine::Log::Warning(std::string("splash: this app plays no videos; '") + kVideo + "' is skipped");
    else if (video->Play(kVideo, engine::Color::black(), engine::FullScreenVideo::ControlMode::CancelOnInput, muted))
        co_await engine::Until([&video] { return !video->isPlaying(); });
    co_await engine::Seconds(1.0f);

    if (Prefs::HasKey(PrefKeys::Shown)) {
        e.scenes().Load("MainMenu");
        co_return;
    }
    // From here on the game counts as started before: a player who quits
    // during this first load meets the menu next time.
    Prefs::SetString(PrefKeys::Shown, "Set");
    Global::Level = 1;
    SetPanel(Loading, true, "splashscreen", "Loading");
    StartSequence(LoadGamePlay());
}

engine::Sequence splashscreen::LoadGamePlay() {
    co_await engine::Seconds(0.5f);
    co_await LoadWithBar("GamePlay", loadingFillBar);
}

}  // namespace salon
