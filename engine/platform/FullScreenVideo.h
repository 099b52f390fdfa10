#pragma once
// Full-screen video playback. A video plays over everything on the screen,
// on a background colour, with its sound through the audio service; the
// game waits for isPlaying() to turn false. Pictures and sound are paced by
// the frame's unscaled time: real time in a normal run, the fixed frame time
// in a --fixed-dt run, so a replay meets the video's end on the same frame.
//
// The decoding is the driver's (the backend's), handed in with UseDecoder.
// A file that is missing, cut short or cannot be decoded is logged in one
// line and the playback ends there, as if the video had ended.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawList2D;
class GameObject;

// One opened video file, decoded by a driver.
class VideoStream {
public:
    virtual ~VideoStream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double frameRate() const = 0;
    // The length the file announces, in seconds.
    virtual double duration() const = 0;
    // Decodes on to the picture shown `seconds` after the start; true when
    // a new picture became due. With `picture` set, it is written there
    // (RGBA at the video's size, row 0 at the bottom); without one the
    // pictures are decoded but not converted. On false, ended() or failed()
    // may say why.
    virtual bool Advance(double seconds, Texture* picture) = 0;
    // Every picture has been shown and the last one's time has passed.
    virtual bool ended() const = 0;
    // Decoding stopped early; error() says where and why.
    virtual bool failed() const = 0;
    virtual const std::string& error() const = 0;
    // The whole sound track as one clip; null without one.
    virtual AudioClipPtr soundTrack() const = 0;
};

// Opens a file; null with the reason in `error` when it cannot.
using VideoOpener = std::function<std::unique_ptr<VideoStream>(const std::string& path, std::string& error)>;

class FullScreenVideo final : public Subsystem {
public:
    // CancelOnInput: a touch, a click or a key ends the video. Hidden: only
    // its end does.
    enum class ControlMode { CancelOnInput, Hidden };

    explicit FullScreenVideo(Engine& engine);
    ~FullScreenVideo() override;

    // The engine's video player; null when the app has none.
    static FullScreenVideo* Of(Engine& engine);

    void UseDecoder(VideoOpener open);
    // The folder of the app's own media: a file named without a folder is
    // looked for there.
    void SetMediaFolder(std::string folder) { mediaFolder_ = std::move(folder); }
    bool hasDecoder() const { return static_cast<bool>(open_); }
    // Whether pictures are drawn: without drawing they are decoded (so a
    // bad file ends the video at the same moment) but never converted.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    // Whether its sound is heard (the default). A video neither drawn nor
    // heard is not decoded at all: the file's index gives its length and
    // the moments its pictures come due, so it ends on the same frame as a
    // decoded one. A file whose index the reader does not vouch for (one
    // cut short, say) is decoded as usual and fails as usual.
    void SetHeard(bool heard) { heard_ = heard; }
    // Whether the video is drawn over the whole interface (the default). A
    // caller that lays its own controls over the video (an advert's skip
    // button) turns this off once its video has started and shows picture()
    // itself; every video starts covering.
    void SetCoversInterface(bool covers) { coversInterface_ = covers; }

    // Starts `path`; false (and one log line) when it cannot be played,
    // which callers treat as a video that has already ended.
    bool Play(const std::string& path, Color background, ControlMode mode, bool muted = false);
    bool isPlaying() const { return static_cast<bool>(stream_); }
    // Ends the video now (no-op when none plays).
    void Stop();
    // Seconds shown of the current video.
    double time() const { return clock_; }
    // The length the current video announces (0 when none plays).
    double duration() const;
    // How the last video finished: "ended", "cancelled", "stopped" or
    // "failed"; empty before the first one finishes.
    const std::string& lastOutcome() const { return lastOutcome_; }
    // The picture on screen (null before the first one).
    TexturePtr picture() const { return shown_ ? picture_ : nullptr; }
    // Pictures that came due since the video started (drawn or not).
    int picturesShown() const { return pictures_; }

    // Appends the background and the picture, fitted to the screen and
    // centred, to the interface's draw list: the video covers everything.
    void AddToDrawList(DrawList2D& list) const;

    void BeginFrame() override;
    void OnSceneUnloading() override;
    void Shutdown() override;

private:
    struct Indexed;
    void Finish(const char* how);
    // A stream timed by the file's index alone; null when the index does
    // not vouch for the file.
    std::unique_ptr<VideoStream> OpenIndexed(const std::string& path);

    Engine& engine_;
    VideoOpener open_;
    std::string mediaFolder_;
    bool drawn_ = false;
    bool heard_ = true;
    // What each file's index said, by path, kept while the file is unchanged.
    std::map<std::string, std::unique_ptr<Indexed>> indexed_;
    bool coversInterface_ = true;
    std::string lastOutcome_;
    std::unique_ptr<VideoStream> stream_;
    std::string path_;
    ControlMode mode_ = ControlMode::CancelOnInput;
    Color background_ = Color::black();
    double clock_ = 0;
    bool firstFrame_ = false;
    TexturePtr picture_;
    bool shown_ = false;
    int pictures_ = 0;
    Ref<GameObject> sound_;
};

}  // namespace engine
