#pragma once
// The part of FFmpeg the WebM player uses, opened when the first video is
// opened (platform/loader): the program starts without loading FFmpeg and
// the codec libraries it pulls in, which are most of what the loader would
// otherwise map and relocate before main.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Each function the player calls: X(name).
#define GX_FFMPEG_FUNCTIONS(X)                                                                                   \
  X(av_log_set_level) X(av_strerror) X(av_malloc) X(av_free) X(av_freep) X(av_get_pix_fmt_name)                 \
  X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_channel_layout_default) X(av_channel_layout_copy)   \
  X(av_channel_layout_uninit) X(avio_alloc_context) X(avio_context_free) X(avformat_alloc_context)              \
  X(avformat_open_input) X(avformat_close_input) X(av_find_input_format) X(av_read_frame)                       \
  X(avcodec_find_decoder_by_name) X(avcodec_find_decoder) X(avcodec_get_name) X(avcodec_alloc_context3)         \
  X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_free_context) X(avcodec_send_packet)              \
  X(avcodec_receive_frame) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(sws_getCachedContext)      \
  X(sws_scale) X(sws_freeContext) X(swr_alloc_set_opts2) X(swr_init) X(swr_get_out_samples) X(swr_convert)      \
  X(swr_free)

struct FfmpegLibrary {
#define GX_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
  GX_FFMPEG_FUNCTIONS(GX_FFMPEG_MEMBER)
#undef GX_FFMPEG_MEMBER
};

// Opens the libraries on the first call (any thread) and silences FFmpeg's
// own log; null when a library or a function is missing, the reason in
// *error.
const FfmpegLibrary* ffmpegLibrary(std::string* error);

}  // namespace platform
