/*
 * Writes a recipe's pictures and sound as an MP4 file through FFmpeg functions loaded at run time.
 * WriteMp4Video checks the recipe, then has a Writer open the encoders and the file, encode the
 * sound, encode the pictures and finish with the trailer. Both encoding steps pass their frames
 * through Send, which moves finished packets into the file. The work goes to a temporary file that
 * takes the final name only after everything has succeeded.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/FfmpegLibrary.h"
#include "engine/backend/FfmpegVideo.h"

namespace engine {

namespace {

using ffmpeg::Api;

// Owns the FFmpeg objects of one file. The two streams belong to the output context and are freed
// with it.
struct Writer {
    const Api& av;
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* pkt = nullptr;
    std::string error;

    explicit Writer(const Api& a) : av(a) {}
    // Runs after a failure at any step, so each pointer is tested. The file is closed before its
    // context goes, because the context holds the handle.
    ~Writer() {
        if (pkt) av.av_packet_free(&pkt);
        if (video) av.avcodec_free_context(&video);
        if (audio) av.avcodec_free_context(&audio);
        if (out) {
            if (out->pb) av.avio_closep(&out->pb);
            av.avformat_free_context(out);
        }
    }

    // Returns false so that a caller can record the error and leave in one statement.
    bool Fail(const std::string& what, int code) {
        error = what + " (" + ffmpeg::ErrorText(av, code) + ")";
        return false;
    }

    // Hands what the encoder has ready to the file; frame null flushes.
    bool Send(AVCodecContext* enc, AVStream* stream, const AVFrame* frame) {
        int r = av.avcodec_send_frame(enc, frame);
        if (r < 0) return Fail("encoding failed", r);
        // One frame may yield no packet or several, so the encoder is drained until it has no
        // more.
        while ((r = av.avcodec_receive_packet(enc, pkt)) >= 0) {
            // Encoder ticks become stream ticks, as writing the header may change the stream's
            // time base. At 25 pictures a second, picture 3 becomes tick 1536 in a base of
            // 1/12800.
            av.av_packet_rescale_ts(pkt, enc->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            if ((r = av.av_interleaved_write_frame(out, pkt)) < 0) return Fail("writing failed", r);
        }
        // EAGAIN means the encoder wants another frame and EOF that a flush is complete; both are
        // normal ends of the loop.
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF || Fail("encoding failed", r);
    }

    bool Open(const std::string& path, const VideoRecipe& v) {
        // The format is named outright because the temporary path ends in .part, which does not
        // tell FFmpeg the container.
        int r = av.avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str());
        if (r < 0 || !out) return Fail("no MP4 writer", r);
        // The same recipe gives the same bytes: no encoder names or dates.
        out->flags |= AVFMT_FLAG_BITEXACT;
        const AVCodec* vc = av.avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        const AVCodec* ac = av.avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!vc || !ac) {
            error = "this FFmpeg has no MPEG-4 or AAC encoder";
            return false;
        }
        videoStream = av.avformat_new_stream(out, nullptr);
        video = av.avcodec_alloc_context3(vc);
        if (!videoStream || !video) return Fail("out of memory", AVERROR(ENOMEM));
        video->width = v.width;
        video->height = v.height;
        video->time_base = {1, v.framesPerSecond};
        video->framerate = {v.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most one second lies between key frames, which bounds how far a seek must decode.
        video->gop_size = v.framesPerSecond;
        // Without B-frames the pictures are stored in the order they are shown.
        video->max_b_frames = 0;
        video->thread_count = 1;
        video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
        // The QSCALE flag makes the encoder hold this fixed quality, given in lambda units,
        // instead of aiming at a bit rate.
        video->global_quality = FF_QP2LAMBDA * v.quantiser;
        // Must be set before the encoder opens, since that is when it puts its headers in the
        // codec data rather than in the packets.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((r = av.avcodec_open2(video, vc, nullptr)) < 0) return Fail("the picture encoder does not start", r);
        // Copied after opening, when the encoder has filled in its codec data.
        av.avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;

        audioStream = av.avformat_new_stream(out, nullptr);
        audio = av.avcodec_alloc_context3(ac);
        if (!audioStream || !audio) return Fail("out of memory", AVERROR(ENOMEM));
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = AudioClip::kDefaultFrequency;
        av.av_channel_layout_default(&audio->ch_layout, 2);
        audio->bit_rate = 96000;
        // One tick per sample, so Sound can use a sample index as the timestamp.
        audio->time_base = {1, audio->sample_rate};
        audio->flags |= AV_CODEC_FLAG_BITEXACT;
        if (out->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((r = av.avcodec_open2(audio, ac, nullptr)) < 0) return Fail("the sound encoder does not start", r);
        av.avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;

        // The file is created only once both encoders have started, so an earlier failure leaves
        // nothing on disk.
        if ((r = av.avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("cannot write " + path, r);
        AVDictionary* opts = nullptr;
        // Has the trailer step move the index ahead of the media data, so playback can begin
        // before the whole file has arrived.
        av.av_dict_set(&opts, "movflags", "+faststart", 0);
        r = av.avformat_write_header(out, &opts);
        av.av_dict_free(&opts);
        if (r < 0) return Fail("cannot start the file", r);
        pkt = av.av_packet_alloc();
        // Running out of memory here leaves error empty; WriteMp4Video then supplies a general
        // message.
        return pkt != nullptr;
    }

    bool Pictures(const VideoRecipe& v) {
        AVFrame* frame = av.av_frame_alloc();
        if (!frame) return false;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = v.width;
        frame->height = v.height;
        SwsContext* sws = nullptr;
        bool ok = av.av_frame_get_buffer(frame, 0) >= 0;
        if (ok)
            sws = av.sws_getCachedContext(nullptr, v.width, v.height, AV_PIX_FMT_RGBA, v.width, v.height,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        ok = ok && sws;
        std::vector<uint8_t> rgba;
        for (int i = 0; ok && i < v.frames; ++i) {
            // Zeroed for each picture, so nothing of the previous one shows through where the
            // callback draws nothing.
            rgba.assign(static_cast<size_t>(v.width) * static_cast<size_t>(v.height) * 4, 0);
            v.picture(i, rgba);
            // The encoder may still hold a reference to the last picture's data; this gives the
            // frame its own copy in that case.
            if (av.av_frame_make_writable(frame) < 0) {
                ok = false;
                break;
            }
            const uint8_t* src[1] = {rgba.data()};
            const int stride[1] = {v.width * 4};
            av.sws_scale(sws, src, stride, 0, v.height, frame->data, frame->linesize);
            frame->pts = i;
            ok = Send(video, videoStream, frame);
        }
        if (sws) av.sws_freeContext(sws);
        av.av_frame_free(&frame);
        // The flush brings out packets the encoder held back. It takes no more frames afterwards.
        return ok && Send(video, videoStream, nullptr);
    }

    bool Sound(const VideoRecipe& v) {
        // Opening the encoder sets the frame size; 0 means it accepts any, and 1024 is used.
        const int n = audio->frame_size > 0 ? audio->frame_size : 1024;
        AVFrame* frame = av.av_frame_alloc();
        if (!frame) return false;
        frame->format = audio->sample_fmt;
        frame->sample_rate = audio->sample_rate;
        frame->nb_samples = n;
        av.av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
        bool ok = av.av_frame_get_buffer(frame, 0) >= 0;
        // The sound lasts as long as the pictures: 50 pictures at 25 a second and 48000 Hz give
        // 96000 samples. The product is formed in long long so that it does not overflow int.
        const int total = static_cast<int>(static_cast<long long>(v.frames) * audio->sample_rate / v.framesPerSecond);
        for (int at = 0; ok && at < total; at += n) {
            if (av.av_frame_make_writable(frame) < 0) {
                ok = false;
                break;
            }
            // Only the last frame can be short: 96000 samples in frames of 1024 leave 768 for it.
            const int count = std::min(n, total - at);
            frame->nb_samples = count;
            for (int ch = 0; ch < 2; ++ch) {
                float* samples = reinterpret_cast<float*>(frame->data[ch]);
                // The format is planar, one buffer per channel, and both receive the sound's first
                // channel, or silence when there is no sound.
                for (int i = 0; i < count; ++i) samples[i] = v.sound ? v.sound->Sample(at + i, 0) : 0.0f;
            }
            frame->pts = at;
            ok = Send(audio, audioStream, frame);
        }
        av.av_frame_free(&frame);
        return ok && Send(audio, audioStream, nullptr);
    }
};

}  // namespace

bool WriteMp4Video(const std::string& path, const VideoRecipe& recipe, std::string& error) {
    // YUV420P stores colour at half width and half height, hence the even sizes.
    if (recipe.width <= 0 || recipe.height <= 0 || recipe.width % 2 || recipe.height % 2 ||
        recipe.framesPerSecond <= 0 || recipe.frames <= 0 || !recipe.picture) {
        error = "the video to write has no pictures of an even size";
        return false;
    }
    const ffmpeg::Api* av = ffmpeg::Load(error);
    if (!av) return false;
    const std::string temp = path + ".part";
    bool ok = false;
    {
        // The inner block destroys the Writer, closing the file, before the rename or removal
        // below.
        Writer w(*av);
        ok = w.Open(temp, recipe) && w.Sound(recipe) && w.Pictures(recipe);
        if (ok) {
            const int r = av->av_write_trailer(w.out);
            ok = r >= 0 || w.Fail("cannot finish the file", r);
        }
        if (!ok) error = w.error.empty() ? "the video could not be written" : w.error;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot put " + path + " in place";
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace engine
