/*
 * Plays a video file from memory: Open checks the file, sets up the decoders and has ReadAll take
 * in the whole container, and Advance then hands out pictures as the clock moves. Sound is decoded
 * in full during Open, while picture packets stay compressed in a queue until DecodeNext feeds
 * them to the decoder. One picture is held decoded ahead of time, so Advance can tell whether it
 * is due yet. Damage found while reading does not stop the file from opening; it is reported once
 * the pictures before it have been decoded.
 */
#include "engine/backend/FfmpegVideo.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/backend/FfmpegLibrary.h"

namespace engine {

namespace {

using ffmpeg::Api;

std::string AvError(const Api& av, int code) { return ffmpeg::ErrorText(av, code); }

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

// ---------------------------------------------------------------- one file

class FfmpegStream final : public VideoStream {
public:
    // The function table is held by reference, so it must outlive the stream.
    explicit FfmpegStream(const Api& av) : av_(av) {}
    // Open can give up at any step, so each of these may still be null. Packets remain in the
    // queue when playback stops before the end.
    ~FfmpegStream() override {
        for (AVPacket* p : packets_) av_.av_packet_free(&p);
        if (frame_) av_.av_frame_free(&frame_);
        if (due_) av_.av_frame_free(&due_);
        if (sws_) av_.sws_freeContext(sws_);
        if (video_) av_.avcodec_free_context(&video_);
        if (fmt_) av_.avformat_close_input(&fmt_);
    }

    bool Open(const std::string& path, std::string& error);

    int width() const override { return width_; }
    int height() const override { return height_; }
    double frameRate() const override { return fps_; }
    double duration() const override { return duration_; }
    // The last picture keeps its full time on screen: at 25 pictures a second, one shown at 9.96 s
    // ends the video at 10.00 s. A failed stream does not count as ended.
    bool ended() const override { return drained_ && !pending_ && !failed_ && clock_ >= endTime(); }
    bool failed() const override { return failed_; }
    const std::string& error() const override { return error_; }
    AudioClipPtr soundTrack() const override { return track_; }

    bool Advance(double seconds, Texture* picture) override;

private:
    double endTime() const { return shownAt_ + 1.0 / fps_; }
    // The first reason is kept and later ones are dropped. Nothing clears failed_, so a stream
    // that has failed stays failed.
    void Fail(std::string why) {
        if (failed_) return;
        failed_ = true;
        error_ = std::move(why);
    }
    // Decodes the next picture into frame_; false when there is none.
    bool DecodeNext();
    bool ReadAll(int audioIndex, std::string& error);
    void DecodeAudio(AVCodecContext* dec, SwrContext* swr, AVPacket* pkt, AVFrame* frame);
    bool Convert(const AVFrame& f, Texture& out);

    // Each FFmpeg call goes through this table, as the libraries are loaded at run time.
    const Api& av_;
    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* video_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVFrame* frame_ = nullptr;  // the next picture, decoded ahead
    AVFrame* due_ = nullptr;    // the picture to show
    int videoIndex_ = -1;
    double timeBase_ = 0;
    int64_t startTs_ = 0;  // the first picture's time, in the stream's units
    // Advance uses this to let the first picture through without looking at its time.
    long long shown_ = 0;
    int width_ = 0, height_ = 0;
    double fps_ = 30;
    double duration_ = 0;
    // Owned here, in the order the file stores them. DecodeNext takes them from the front and
    // frees each one after sending it.
    std::deque<AVPacket*> packets_;
    long long expected_ = 0;  // pictures the file announces (0: not said)
    long long read_ = 0;      // pictures read
    long long decoded_ = 0;
    bool flushSent_ = false;
    bool drained_ = false;
    bool pending_ = false;  // frame_ holds a picture not yet due
    // When the picture in frame_ falls due, in seconds from the start of the stream; it means
    // something only while pending_ is set.
    double pendingAt_ = 0;
    double shownAt_ = 0;
    double clock_ = 0;
    bool failed_ = false;
    std::string cutShort_;  // why the file stopped before its announced end
    std::string error_;
    // Left and right samples interleaved, gathered by DecodeAudio and moved into track_ when
    // reading ends.
    std::vector<float> samples_;
    AudioClipPtr track_;
};

// Each failure returns false with a reason in `error` and leaves what was made so far to the
// destructor. The size is checked before FFmpeg opens the file, because ReadAll keeps all the
// picture packets in memory.
bool FfmpegStream::Open(const std::string& path, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a file";
        return false;
    }
    if (st.st_size > kMaxVideoBytes) {
        error = path + " is " + std::to_string(st.st_size >> 20) + " MB, more than the player takes";
        return false;
    }
    // Read as a plain local file whatever its name looks like: no other
    // protocol is allowed to open it.
    AVDictionary* opts = nullptr;
    av_.av_dict_set(&opts, "protocol_whitelist", "file", 0);
    // The "file:" prefix keeps a name with a colon in it from being parsed as a protocol. On
    // failure FFmpeg frees the context and leaves fmt_ null, so the destructor has nothing to
    // close.
    int r = av_.avformat_open_input(&fmt_, ("file:" + path).c_str(), nullptr, &opts);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open worked.
    av_.av_dict_free(&opts);
    if (r < 0) {
        error = path + " is not a video that can be read (" + AvError(av_, r) + ")";
        return false;
    }
    if ((r = av_.avformat_find_stream_info(fmt_, nullptr)) < 0) {
        error = path + " holds no streams that can be read (" + AvError(av_, r) + ")";
        return false;
    }
    const AVCodec* codec = nullptr;
    videoIndex_ = av_.av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (videoIndex_ < 0 || !codec) {
        error = path + " has no picture stream that can be decoded";
        return false;
    }
    AVStream* vs = fmt_->streams[videoIndex_];
    video_ = av_.avcodec_alloc_context3(codec);
    if (!video_ || av_.avcodec_parameters_to_context(video_, vs->codecpar) < 0) {
        error = "no decoder for " + path;
        return false;
    }
    // One thread keeps the decoder from starting workers of its own.
    video_->thread_count = 1;
    if ((r = av_.avcodec_open2(video_, codec, nullptr)) < 0) {
        error = "the decoder of " + path + " does not start (" + AvError(av_, r) + ")";
        return false;
    }
    width_ = vs->codecpar->width;
    height_ = vs->codecpar->height;
    // At the 8192 limit an RGBA picture takes 8192 x 8192 x 4 bytes, which is 256 MB, and a row of
    // 32768 bytes still fits the int strides used in Convert.
    if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) {
        error = path + " has pictures of " + std::to_string(width_) + "x" + std::to_string(height_);
        return false;
    }
    timeBase_ = av_q2d(vs->time_base);
    if (vs->start_time != AV_NOPTS_VALUE) startTs_ = vs->start_time;
    // The container's nominal rate; the average runs a little high when the
    // last picture's own length is not counted.
    const AVRational rate = vs->r_frame_rate.num > 0 ? vs->r_frame_rate : vs->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) fps_ = av_q2d(rate);
    // Rates outside this range are not believed, since picture times and the end of the video are
    // worked out from them. A nominal rate of 90000, for instance, becomes 30.
    if (!(fps_ > 0.5 && fps_ < 1000)) fps_ = 30;
    expected_ = vs->nb_frames;
    // The container's duration counts in millionths of a second, so 12500000 is 12.5 s; the
    // stream's own counts in its time base. If neither is given, the number of pictures read
    // decides below.
    if (fmt_->duration > 0) duration_ = static_cast<double>(fmt_->duration) / AV_TIME_BASE;
    else if (vs->duration > 0) duration_ = static_cast<double>(vs->duration) * timeBase_;

    frame_ = av_.av_frame_alloc();
    due_ = av_.av_frame_alloc();
    if (!frame_ || !due_) {
        error = "out of memory opening " + path;
        return false;
    }
    const AVCodec* audioCodec = nullptr;
    // Passing the picture stream's index makes FFmpeg prefer sound that belongs to the same
    // programme.
    const int audioIndex = av_.av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, &audioCodec, 0);
    if (!ReadAll(audioIndex >= 0 && audioCodec ? audioIndex : -1, error)) return false;
    if (duration_ <= 0) duration_ = static_cast<double>(read_) / fps_;
    return true;
}

// Goes through the container once, queueing picture packets and decoding sound on the way. It
// returns false only when memory runs out or no picture was found; a read error merely ends the
// loop and is noted in cutShort_.
bool FfmpegStream::ReadAll(int audioIndex, std::string& error) {
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    if (audioIndex >= 0) {
        AVStream* as = fmt_->streams[audioIndex];
        const AVCodec* codec = nullptr;
        // Asking for this exact stream again is a way to get its decoder.
        av_.av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, audioIndex, -1, &codec, 0);
        dec = codec ? av_.avcodec_alloc_context3(codec) : nullptr;
        bool ok = dec && av_.avcodec_parameters_to_context(dec, as->codecpar) >= 0;
        if (ok) {
            dec->thread_count = 1;
            ok = av_.avcodec_open2(dec, codec, nullptr) >= 0;
        }
        AVChannelLayout in{};
        if (ok) {
            // A track that does not state its channels is treated as stereo. The output is stereo
            // float at the clip's default frequency whatever comes in.
            if (dec->ch_layout.nb_channels > 0) av_.av_channel_layout_copy(&in, &dec->ch_layout);
            else av_.av_channel_layout_default(&in, 2);
            AVChannelLayout out{};
            av_.av_channel_layout_default(&out, 2);
            ok = av_.swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, AudioClip::kDefaultFrequency, &in,
                                         dec->sample_fmt, dec->sample_rate, 0, nullptr) >= 0 &&
                 swr && av_.swr_init(swr) >= 0;
            av_.av_channel_layout_uninit(&out);
            av_.av_channel_layout_uninit(&in);
        }
        // A sound track that cannot be decoded leaves a silent video.
        if (!ok) {
            if (swr) av_.swr_free(&swr);
            if (dec) av_.avcodec_free_context(&dec);
            audioIndex = -1;
        }
    }

    AVPacket* pkt = av_.av_packet_alloc();
    AVFrame* audioFrame = dec ? av_.av_frame_alloc() : nullptr;
    bool ok = pkt != nullptr;
    while (ok) {
        const int r = av_.av_read_frame(fmt_, pkt);
        if (r == AVERROR_EOF) break;
        // The damage is placed by the pictures read so far: 100 of them at 25 a second give "4.00
        // s".
        if (r < 0) {
            cutShort_ = "the file is damaged after " + Seconds(static_cast<double>(read_) / fps_) + " s (" +
                        AvError(av_, r) + ")";
            break;
        }
        if (pkt->stream_index == videoIndex_) {
            AVPacket* keep = av_.av_packet_alloc();
            if (!keep) {
                error = "out of memory reading the video";
                ok = false;
                break;
            }
            // The data moves to the queued packet and leaves pkt blank, so the unref at the end of
            // the loop does not touch it.
            av_.av_packet_move_ref(keep, pkt);
            packets_.push_back(keep);
            ++read_;
        } else if (pkt->stream_index == audioIndex && dec) {
            DecodeAudio(dec, swr, pkt, audioFrame);
        }
        av_.av_packet_unref(pkt);
    }
    // A null packet tells the decoder that no more is coming, which brings out the sound it still
    // holds back.
    if (ok && dec) DecodeAudio(dec, swr, nullptr, audioFrame);
    if (audioFrame) av_.av_frame_free(&audioFrame);
    if (pkt) av_.av_packet_free(&pkt);
    if (swr) av_.swr_free(&swr);
    if (dec) av_.avcodec_free_context(&dec);
    if (!ok) return false;
    if (read_ == 0) {
        error = "the file holds no pictures" + (cutShort_.empty() ? std::string() : ": " + cutShort_);
        return false;
    }
    // A read error noted above is the better reason and is kept. Otherwise 180 pictures read out
    // of 250 announced count as an early end.
    if (cutShort_.empty() && expected_ > 0 && read_ < expected_)
        cutShort_ = "the file ends early: " + std::to_string(read_) + " of " + std::to_string(expected_) +
                    " pictures are in it";
    if (!samples_.empty()) track_ = AudioClip::Create("video sound", std::move(samples_), 2);
    return true;
}

void FfmpegStream::DecodeAudio(AVCodecContext* dec, SwrContext* swr, AVPacket* pkt, AVFrame* frame) {
    if (av_.avcodec_send_packet(dec, pkt) < 0) return;  // a bad piece of sound is left out
    while (av_.avcodec_receive_frame(dec, frame) >= 0) {
        // This is an upper bound, so the buffer is grown to it and then cut back to what was
        // written. With room for 1200 and 1115 converted, it grows by 2400 floats and keeps 2230,
        // two for each sample. A failed conversion adds nothing.
        const int room = av_.swr_get_out_samples(swr, frame->nb_samples);
        if (room > 0) {
            const size_t at = samples_.size();
            samples_.resize(at + static_cast<size_t>(room) * 2);
            // Taken after the resize, which may have moved the samples elsewhere.
            uint8_t* out = reinterpret_cast<uint8_t*>(samples_.data() + at);
            const int got =
                av_.swr_convert(swr, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            samples_.resize(at + static_cast<size_t>(std::max(got, 0)) * 2);
        }
        av_.av_frame_unref(frame);
    }
}

// Asks the decoder for a picture first and sends a packet only when it wants more input, since one
// picture may need several packets. When the queue is empty it flushes the decoder once to get the
// delayed pictures.
bool FfmpegStream::DecodeNext() {
    while (!drained_ && !failed_) {
        const int r = av_.avcodec_receive_frame(video_, frame_);
        if (r == 0) {
            const int64_t ts =
                frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
            // Pictures without times are shown one frame apart.
            pendingAt_ = ts != AV_NOPTS_VALUE ? static_cast<double>(ts - startTs_) * timeBase_
                                              : static_cast<double>(decoded_) / fps_;
            ++decoded_;
            pending_ = true;
            return true;
        }
        if (r == AVERROR_EOF) {
            drained_ = true;
            break;
        }
        if (r != AVERROR(EAGAIN)) {
            Fail("picture " + std::to_string(decoded_ + 1) + " cannot be decoded (" + AvError(av_, r) + ")");
            return false;
        }
        if (!packets_.empty()) {
            AVPacket* p = packets_.front();
            packets_.pop_front();
            const int s = av_.avcodec_send_packet(video_, p);
            av_.av_packet_free(&p);
            // A packet the decoder calls invalid is passed over and decoding goes on with the next
            // one; other errors stop the stream.
            if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA) {
                Fail("picture " + std::to_string(decoded_ + 1) + " cannot be decoded (" + AvError(av_, s) + ")");
                return false;
            }
        } else if (!flushSent_) {
            flushSent_ = true;
            av_.avcodec_send_packet(video_, nullptr);
        } else {
            drained_ = true;
        }
    }
    // Out of pictures before the file's announced end: the rest is missing.
    if (drained_ && !cutShort_.empty()) Fail(cutShort_);
    return false;
}

// `seconds` is a position on the video's clock, not a step. At 25 pictures a second, a first call
// with 0.1 takes the pictures at 0.00, 0.04 and 0.08, converts only the last and keeps the one at
// 0.12 waiting. A null `picture` still moves the stream on, without the conversion.
bool FfmpegStream::Advance(double seconds, Texture* picture) {
    clock_ = seconds;
    bool fresh = false;
    // Every picture due by now is taken; only the last is converted.
    while (!failed_) {
        if (!pending_ && !DecodeNext()) break;
        // The first picture shows from the start, whatever time it carries.
        if (shown_ > 0 && pendingAt_ > seconds + 1e-6) break;
        // due_ is emptied first because moving a reference into a frame does not release what it
        // held.
        av_.av_frame_unref(due_);
        av_.av_frame_move_ref(due_, frame_);
        shownAt_ = std::max(0.0, pendingAt_);
        pending_ = false;
        ++shown_;
        fresh = true;
    }
    if (!fresh) return false;
    if (picture) Convert(*due_, *picture);
    return !failed_;
}

bool FfmpegStream::Convert(const AVFrame& f, Texture& out) {
    if (f.width <= 0 || f.height <= 0) return false;
    // The scaler is reused while size and format stay the same and replaced when they change, so
    // the result must be stored back. Source and target sizes match, so this only converts the
    // pixel format.
    sws_ = av_.sws_getCachedContext(sws_, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width, f.height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) {
        Fail("pictures of this kind cannot be shown");
        return false;
    }
    if (out.width() != f.width || out.height() != f.height) out.Resize(f.width, f.height);
    std::vector<uint8_t>& px = out.mutablePixels();
    // The video's top row goes last: textures count rows from the bottom.
    const int row = f.width * 4;
    // Writing starts at the last row and steps backwards. For a 4x3 picture a row is 16 bytes, so
    // the rows land at offsets 32, 16 and 0.
    uint8_t* dst[4] = {px.data() + static_cast<size_t>(row) * static_cast<size_t>(f.height - 1), nullptr, nullptr,
                       nullptr};
    int stride[4] = {-row, 0, 0, 0};
    av_.sws_scale(sws_, f.data, f.linesize, 0, f.height, dst, stride);
    return true;
}

}  // namespace

// Asking loads the libraries if that has not happened yet.
bool FfmpegAvailable(std::string& error) { return ffmpeg::Load(error) != nullptr; }

std::unique_ptr<VideoStream> OpenFfmpegVideo(const std::string& path, std::string& error) {
    const Api* av = ffmpeg::Load(error);
    if (!av) return nullptr;
    auto s = std::make_unique<FfmpegStream>(*av);
    // Dropping the half-opened stream here releases whatever Open had made.
    if (!s->Open(path, error)) return nullptr;
    return s;
}

}  // namespace engine
