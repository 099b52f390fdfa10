/*
 * Creates the engine's services in one fixed order, then connects those that need each other: the
 * video player gets its decoder and media folder, and the renderer a callback that fills its 2D
 * draw list. A second function supplies settings for running this without window, drawing or
 * sound.
 */
#include "engine/services/Services.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/FfmpegVideo.h"
#include "engine/backend/SdlMixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/PrefsService.h"
#include "engine/ui/UISystem.h"

namespace engine {

Services InstallServices(Engine& engine, const ServiceSettings& settings) {
    Services s;
    // The renderer feeds desktop input in its BeginFrame, which the input
    // service applies in its own; the interface dispatches what was applied.
    s.renderer = engine.Add<Renderer>(engine, settings.display);
    s.input = engine.Add<InputSystem>(engine);
    s.ui = engine.Add<UISystem>(engine);
    s.video = engine.Add<FullScreenVideo>(engine);
    s.physics = engine.Add<PhysicsWorld>(engine);
    s.animator = engine.Add<AnimatorSystem>(engine);
    s.renderWorld = engine.Add<RenderWorld>();
    s.audio = engine.Add<AudioSystem>(engine);
    s.prefs = engine.Add<PrefsService>(engine);

    FullScreenVideo* video = s.video;
    video->UseDecoder([](const std::string& path, std::string& error) { return OpenFfmpegVideo(path, error); });
    video->SetMediaFolder(settings.mediaFolder);
    // Asked of the installed renderer rather than of the settings, so the video and the render
    // world agree on whether frames are drawn.
    video->SetDrawn(!s.renderer->isNull());
    video->SetHeard(!settings.silent);
    s.renderWorld->SetDrawsFrames(!s.renderer->isNull());

    // The callback copies these two pointers instead of referring to s, a local that is gone once
    // this function returns.
    UISystem* ui = s.ui;
    // A playing video covers the whole interface.
    s.renderer->SetUiBuilder([ui, video](DrawList2D& list) {
        ui->BuildDrawList(list);
        video->AddToDrawList(list);
    });
    // Passes the function without calling it, so no device opens here.
    if (!settings.silent) s.audio->UseDevice(&SdlMixer::Open);
    return s;
}

// The media folder stays empty; silent also mutes video.
ServiceSettings TestServiceSettings() {
    ServiceSettings s;
    s.display.headless = true;
    s.display.noRender = true;
    s.display.acceptInput = false;
    s.silent = true;
    return s;
}

}  // namespace engine
