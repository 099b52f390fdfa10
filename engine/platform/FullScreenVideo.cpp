#include "engine/platform/FullScreenVideo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/Mp4Facts.h"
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

// A video played by its index alone: pictures come due at the times the
// index gives, by the same rule as a decoder's (the first at once, each
// later one when its time has come), and it ends a picture's length after
// the last one, as a decoded video does. Nothing is ever drawn from it.
class IndexedStream final : public VideoStream {
public:
    IndexedStream(std::shared_ptr<const VideoFacts> facts, AudioClipPtr track)
        : facts_(std::move(facts)), track_(std::move(track)) {}
    int width() const override { return facts_->width; }
    int height() const override { return facts_->height; }
    double frameRate() const override { return facts_->frameRate; }
    double duration() const override { return facts_->duration; }
    bool Advance(double seconds, Texture*) override {
        clock_ = seconds;
        bool fresh = false;
        const std::vector<double>& times = facts_->pictureTimes;
        while (next_ < times.size() && (next_ == 0 || times[next_] <= seconds + 1e-6)) {
            shownAt_ = std::max(0.0, times[next_++]);
            fresh = true;
        }
        return fresh;
    }
    bool ended() const override {
        return next_ == facts_->pictureTimes.size() && clock_ >= shownAt_ + 1.0 / facts_->frameRate;
    }
    bool failed() const override { return false; }
    const std::string& error() const override { return none_; }
    AudioClipPtr soundTrack() const override { return track_; }

private:
    std::shared_ptr<const VideoFacts> facts_;
    AudioClipPtr track_;
    size_t next_ = 0;
    double shownAt_ = 0;
    double clock_ = 0;
    std::string none_;
};

}  // namespace

// One file's index as last read, with the file's size and change time then.
struct FullScreenVideo::Indexed {
    off_t size = -1;
    struct timespec changed {};
    std::shared_ptr<const VideoFacts> facts;  // null: the index does not vouch for the file
    AudioClipPtr silence;  // the sound track's length of nothing, never heard
};

std::unique_ptr<VideoStream> FullScreenVideo::OpenIndexed(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return nullptr;
    std::unique_ptr<Indexed>& known = indexed_[path];
    if (!known || known->size != st.st_size || known->changed.tv_sec != st.st_mtim.tv_sec ||
        known->changed.tv_nsec != st.st_mtim.tv_nsec) {
        known = std::make_unique<Indexed>();
        known->size = st.st_size;
        known->changed = st.st_mtim;
        auto facts = std::make_shared<VideoFacts>();
        std::string why;
        if (ReadMp4File(path, *facts, why)) {
            if (facts->soundSeconds > 0)
                known->silence = AudioClip::Silence("video sound", static_cast<float>(facts->soundSeconds));
            known->facts = std::move(facts);
        }
    }
    if (!known->facts) return nullptr;
    return std::make_unique<IndexedStream>(known->facts, known->silence);
}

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
    std::unique_ptr<VideoStream> stream = !drawn_ && !heard_ ? OpenIndexed(where) : nullptr;
    if (!stream) stream = open_(where, error);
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
