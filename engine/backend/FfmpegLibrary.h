#pragma once
// FFmpeg's libraries as the backend reaches them: loaded by hand the first
// time a video is opened or written, each entry point looked up by name with
// the type the headers give it. Private to the backend.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

namespace engine::ffmpeg {

// Every entry point the backend calls, by the library that has it. Their
// types come from the headers the backend is built against, and the
// libraries are loaded by the major versions of those headers.
#define SALON_FFMPEG_CALLS(X)                   \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_free)                    \
    X(avutil, av_frame_unref)                   \
    X(avutil, av_frame_move_ref)                \
    X(avutil, av_frame_get_buffer)              \
    X(avutil, av_frame_make_writable)           \
    X(avutil, av_strerror)                      \
    X(avutil, av_log_set_level)                 \
    X(avutil, av_dict_set)                      \
    X(avutil, av_dict_free)                     \
    X(avutil, av_channel_layout_default)        \
    X(avutil, av_channel_layout_copy)           \
    X(avutil, av_channel_layout_uninit)         \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, avcodec_parameters_to_context)   \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_find_encoder)            \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_send_packet)             \
    X(avcodec, avcodec_receive_frame)           \
    X(avcodec, avcodec_send_frame)              \
    X(avcodec, avcodec_receive_packet)          \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_free)                  \
    X(avcodec, av_packet_unref)                 \
    X(avcodec, av_packet_move_ref)              \
    X(avcodec, av_packet_rescale_ts)            \
    X(avformat, avformat_open_input)            \
    X(avformat, avformat_find_stream_info)      \
    X(avformat, av_find_best_stream)            \
    X(avformat, av_read_frame)                  \
    X(avformat, avformat_close_input)           \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_new_stream)            \
    X(avformat, avformat_free_context)          \
    X(avformat, avformat_write_header)          \
    X(avformat, av_interleaved_write_frame)     \
    X(avformat, av_write_trailer)               \
    X(avformat, avio_open)                      \
    X(avformat, avio_closep)                    \
    X(swscale, sws_getCachedContext)            \
    X(swscale, sws_scale)                       \
    X(swscale, sws_freeContext)                 \
    X(swresample, swr_alloc_set_opts2)          \
    X(swresample, swr_init)                     \
    X(swresample, swr_convert)                  \
    X(swresample, swr_get_out_samples)          \
    X(swresample, swr_free)

struct Api {
#define SALON_DECLARE(lib, fn) decltype(&::fn) fn = nullptr;
    SALON_FFMPEG_CALLS(SALON_DECLARE)
#undef SALON_DECLARE
};

// Loads the libraries once per process; null with the reason when they are
// not there.
const Api* Load(std::string& error);

// FFmpeg's words for an error code.
std::string ErrorText(const Api& av, int code);

}  // namespace engine::ffmpeg
