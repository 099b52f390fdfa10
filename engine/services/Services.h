#pragma once
// Installs every engine service into an engine, in frame order, so the hooks
// of a frame run as the frame contract lists them:
//
//   Renderer        window events and desktop input (BeginFrame), drawing
//                   (Render), screen captures (AfterEndOfFrame)
//   InputSystem     applies the frame's input (BeginFrame)
//   UISystem        dispatches pointer events on the applied input (BeginFrame)
//   FullScreenVideo paces a playing video; this frame's input cancels it
//                   (BeginFrame); drawn over the interface
//   PhysicsWorld    steps and trigger callbacks (FixedStep)
//   AnimatorSystem  cut-scenes, clips, animators and their IK pass (AnimationPass)
//   RenderWorld     what the renderer draws, and whether it draws at all
//   AudioSystem     voices follow their sources (BeginFrame, Tick)
//   PrefsService    commits stored preferences (Tick)
//
// The game and the tests' fixtures install services through this one call,
// before any scene is built; a look-up of a service that is not installed
// is logged and gives null, it never makes one.

#include <string>

#include "engine/backend/Renderer.h"

namespace engine {

class AnimatorSystem;
class AudioSystem;
class Engine;
class FullScreenVideo;
class InputSystem;
class PhysicsWorld;
class PrefsService;
class RenderWorld;
class UISystem;

struct ServiceSettings {
    // The window or offscreen surface; noRender installs the renderer that
    // draws nothing.
    RendererSettings display;
    // No sound device: the audio service plays through the null mixer
    // (headless runs, tests). Otherwise the backend's device is given to it,
    // to be opened when a sound first needs it.
    bool silent = false;
    // Where the app's own media files are (a video named without a folder).
    std::string mediaFolder;
};

// The installed services, for the caller that wires or drives them.
struct Services {
    Renderer* renderer = nullptr;
    InputSystem* input = nullptr;
    UISystem* ui = nullptr;
    FullScreenVideo* video = nullptr;
    PhysicsWorld* physics = nullptr;
    AnimatorSystem* animator = nullptr;
    RenderWorld* renderWorld = nullptr;
    AudioSystem* audio = nullptr;
    PrefsService* prefs = nullptr;
};

// Installs the services into an engine that has none yet.
Services InstallServices(Engine& engine, const ServiceSettings& settings);

// Settings for tests: nothing drawn, no desktop input, no sound device.
ServiceSettings TestServiceSettings();

}  // namespace engine
