#include "engine/platform/FullScreenVideo.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"

namespace engine {

namespace {

// The file name alone: traces and logs read the same wherever the game runs.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A touch, a click or a key that began this frame.
bool FreshInput() {
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    for (int key : Input::applied().keysHeld)
        if (Input::GetKeyDown(key)) return true;
    return false;
}

}  // namespace

FullScreenVideo::FullScreenVideo(Engine& engine) : engine_(engine) {}

FullScreenVideo::~FullScreenVideo() = default;

FullScreenVideo* FullScreenVideo::Of(Engine& engine) { return engine.Get<FullScreenVideo>(); }

void FullScreenVideo::UseDecoder(VideoOpener open) { open_ = std::move(open); }

bool FullScreenVideo::Play(const std::string& path, Color background, ControlMode mode, bool muted) {
    Stop();
    const std::string file = FileName(path);
    if (!open_) {
        Log::Warning("video '" + file + "' not played: this build has no video decoder");
        Trace::Emit("video", JsonObject().Str("file", file).Str("op", "failed"));
        return false;
    }
    std::string error;
    const std::string where =
        path.find('/') == std::string::npos && !mediaFolder_.empty() ? mediaFolder_ + "/" + path : path;
    std::unique_ptr<VideoStream> stream = open_(where, error);
    if (!stream) {
        Log::Warning("video '" + file + "' not played: " + error);
        Trace::Emit("video", JsonObject().Str("file", file).Str("op", "failed"));
        return false;
    }
    stream_ = std::move(stream);
    path_ = path;
    mode_ = mode;
    background_ = background;
    clock_ = 0;
    pictures_ = 0;
    shown_ = false;
    if (!picture_) picture_ = std::make_shared<Texture>();
    picture_->name = file;
    Trace::Emit("video", JsonObject()
                             .Str("file", file)
                             .Str("op", "play")
                             .Num("seconds", stream_->duration())
                             .Int("width", stream_->width())
                             .Int("height", stream_->height()));
    // The first picture is there for the frame that started the video.
    if (stream_->Advance(0.0, drawn_ ? picture_.get() : nullptr)) {
        shown_ = shown_ || drawn_;
        ++pictures_;
    }
    if (stream_->failed()) {
        Finish("failed");
        return false;
    }
    if (AudioClipPtr track = stream_->soundTrack()) {
        GameObject* o = engine_.CreateObject("FullScreenVideoSound");
        auto* src = o->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = track;
        src->mute = muted;
        src->Play();
        sound_ = Ref<GameObject>(o);
    }
    firstFrame_ = true;
    return true;
}

double FullScreenVideo::duration() const { return stream_ ? stream_->duration() : 0.0; }

void FullScreenVideo::Finish(const char* how) {
    if (!stream_) return;
    lastOutcome_ = how;
    if (stream_->failed()) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", clock_);
        Log::Warning("video '" + FileName(path_) + "' stopped after " + at + " s: " + stream_->error());
    }
    Trace::Emit("video", JsonObject().Str("file", FileName(path_)).Str("op", how).Num("at", clock_));
    stream_.reset();
    shown_ = false;
    coversInterface_ = true;
    if (GameObject* o = sound_.get()) engine_.Destroy(o);
    sound_ = Ref<GameObject>();
}

void FullScreenVideo::Stop() { Finish("stopped"); }

void FullScreenVideo::BeginFrame() {
    if (!stream_) return;
    // The frame that started the video shows its first picture; the input
    // that comes with it is not yet an answer to it.
    const bool fresh = !firstFrame_ && FreshInput();
    firstFrame_ = false;
    if (mode_ == ControlMode::CancelOnInput && fresh) {
        Finish("cancelled");
        return;
    }
    clock_ += engine_.unscaledDeltaTime();
    if (stream_->Advance(clock_, drawn_ ? picture_.get() : nullptr)) {
        shown_ = shown_ || drawn_;
        ++pictures_;
    }
    if (stream_->failed()) Finish("failed");
    else if (stream_->ended()) Finish("ended");
}

void FullScreenVideo::AddToDrawList(DrawList2D& list) const {
    if (!stream_ || !coversInterface_) return;
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    list.UseTexture(nullptr);
    list.AddQuad(Rect{0, 0, sw, sh}, Rect{0, 0, 1, 1}, background_);
    if (!shown_ || picture_->width() <= 0 || picture_->height() <= 0) return;
    // Fitted whole, centred, the rest of the screen the background.
    const float vw = static_cast<float>(picture_->width()), vh = static_cast<float>(picture_->height());
    const float k = std::min(sw / vw, sh / vh);
    const float w = vw * k, h = vh * k;
    list.UseTexture(picture_);
    list.AddQuad(Rect{(sw - w) * 0.5f, (sh - h) * 0.5f, w, h}, Rect{0, 0, 1, 1}, Color::white());
}

void FullScreenVideo::OnSceneUnloading() { Finish("stopped"); }

void FullScreenVideo::Shutdown() {
    stream_.reset();
    picture_.reset();
}

}  // namespace engine
