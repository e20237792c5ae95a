/*
 * Decodes a WebM file through FFmpeg in two ways that share one kind of demuxer. For pictures,
 * peek decodes one frame ahead and reports its time, take makes it the current frame, and convert
 * scales that frame into a bitmap, so a caller can see a time before committing to the frame. For
 * sound, decodeAudio runs a demuxer of its own over the track in one go and returns PCM. Both move
 * the offset of the reader they are given, so a decoder made before an audio pass on the same
 * reader has to be made again.
 */
#include "platform/video/WebmDecoder.h"

#include <bit>
#include <new>
#include <utility>

#include "platform/bitmap/BitmapData.h"
#include "platform/video/FfmpegLibrary.h"
#include "platform/video/WebmIoFile.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int kIoBufferSize = 32 * 1024;
// A longer audio track is cut here (one line): a small file must not grow
// into gigabytes of samples.
constexpr int64_t kMaxAudioSeconds = 20 * 60;
// The picture's byte order: 0xAARRGGBB words.
constexpr AVPixelFormat kPictureFormat = std::endian::native == std::endian::little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

// FFmpeg's functions once a demuxer has opened it (Demuxer::open is the way
// in for both the pictures and the audio).
const FfmpegLibrary& ff() { return *ffmpegLibrary(nullptr); }

std::string avText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff().av_strerror(code, text, sizeof text);
  return text;
}

int readPacket(void* opaque, uint8_t* into, int size) {
  const int64_t got = static_cast<WebmIoFile*>(opaque)->read(into, size);
  if (got < 0) return AVERROR(EIO);
  return got == 0 ? AVERROR_EOF : int(got);
}

// AVSEEK_FORCE is only a hint and is masked off before whence is compared. AVSEEK_SIZE asks for
// the size and moves nothing. For a 1000-byte file, SEEK_END with offset -100 gives 900; an
// unknown whence leaves target at -1, which seek refuses.
int64_t seekPacket(void* opaque, int64_t offset, int whence) {
  auto* io = static_cast<WebmIoFile*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return io->size();
  int64_t target = -1;
  if (whence == SEEK_SET) target = offset;
  else if (whence == SEEK_CUR) target = io->tell() + offset;
  else if (whence == SEEK_END) target = io->size() + offset;
  return io->seek(target) ? target : AVERROR(EINVAL);
}

double frameDuration(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_MAJOR >= 58
  return double(frame->duration);
#else
  return double(frame->pkt_duration);
#endif
}

// The Matroska/WebM demuxer over a reader, from its first byte. Only that
// demuxer is tried: nothing probes the bytes for another format.
struct Demuxer {
  AVFormatContext* format = nullptr;
  // Owned here and not by format, because AVFMT_FLAG_CUSTOM_IO makes FFmpeg leave a caller's pb
  // alone on close.
  AVIOContext* avio = nullptr;

  Demuxer() = default;
  // Raises rt::Error when the bytes are not Matroska/WebM; the destructor
  // frees whatever was made before.
  void open(WebmIoFile& io) {
    std::string missing;
    if (!ffmpegLibrary(&missing)) throw rt::Error(io.path() + ": no video decoder is available (" + missing + ")");
    if (!io.seek(0)) throw rt::Error(io.path() + " cannot be read from its start");
    // Must come from av_malloc: FFmpeg may free this buffer and put another in its place. It
    // belongs to avio once avio exists.
    auto* buffer = static_cast<uint8_t*>(ff().av_malloc(kIoBufferSize));
    if (!buffer) throw std::bad_alloc();
    avio = ff().avio_alloc_context(buffer, kIoBufferSize, 0, &io, readPacket, nullptr, seekPacket);
    if (!avio) {
      ff().av_free(buffer);
      throw std::bad_alloc();
    }
    format = ff().avformat_alloc_context();
    if (!format) throw std::bad_alloc();
    format->pb = avio;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int r = ff().avformat_open_input(&format, nullptr, ff().av_find_input_format("matroska"), nullptr);
    if (r < 0) {
      format = nullptr;  // freed by the failed open
      throw rt::Error(io.path() + " is not a WebM file (" + avText(r) + ")");
    }
  }
  // format goes first because it reads through avio. The buffer is freed through avio->buffer,
  // since the one given in open may have been replaced. Both tests keep ff() from being called
  // when open failed for want of the libraries.
  ~Demuxer() {
    if (format) ff().avformat_close_input(&format);
    if (avio) {
      ff().av_freep(&avio->buffer);
      ff().avio_context_free(&avio);
    }
  }
  Demuxer(const Demuxer&) = delete;
  Demuxer& operator=(const Demuxer&) = delete;

  // The first stream of the kind whose codec is one of the two; -1 if none.
  int find(AVMediaType kind, AVCodecID a, AVCodecID b) const {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVCodecParameters* par = format->streams[i]->codecpar;
      if (par->codec_type == kind && (par->codec_id == a || par->codec_id == b)) return int(i);
    }
    return -1;
  }
  // Only the chosen stream's packets are read.
  void keepOnly(int stream) {
    for (unsigned i = 0; i < format->nb_streams; ++i)
      format->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
};

// A decoder context on the calling thread only.
AVCodecContext* openCodec(const AVStream* stream, const std::string& path) {
  const AVCodecParameters* par = stream->codecpar;
  // The decoders named vp8 and vp9 are preferred; a build without them falls back to whichever
  // decoder it has for the codec id.
  const char* own = par->codec_id == AV_CODEC_ID_VP8 ? "vp8" : par->codec_id == AV_CODEC_ID_VP9 ? "vp9" : nullptr;
  const AVCodec* codec = own ? ff().avcodec_find_decoder_by_name(own) : nullptr;
  if (!codec) codec = ff().avcodec_find_decoder(par->codec_id);
  if (!codec) throw rt::Error(path + ": no decoder for " + ff().avcodec_get_name(par->codec_id));
  AVCodecContext* context = ff().avcodec_alloc_context3(codec);
  if (!context) throw std::bad_alloc();
  int r = ff().avcodec_parameters_to_context(context, par);
  context->thread_count = 1;
  context->pkt_timebase = stream->time_base;
  if (r >= 0) r = ff().avcodec_open2(context, codec, nullptr);
  // A failure of either call ends here: the context has no owner yet, so it is freed before the
  // throw.
  if (r < 0) {
    ff().avcodec_free_context(&context);
    throw rt::Error(path + ": the " + codec->name + " decoder does not open (" + avText(r) + ")");
  }
  return context;
}

}  // namespace

struct WebmDecoder::Impl {
  explicit Impl(WebmIoFile& io) { demux.open(io); }
  // Also runs when the WebmDecoder constructor throws halfway, so some pointers may still be null,
  // which these FFmpeg functions accept. The codec goes before demux, which is destroyed after
  // this body.
  ~Impl() {
    ff().sws_freeContext(scaler);
    ff().av_frame_free(&current);
    ff().av_frame_free(&next);
    ff().av_packet_free(&packet);
    ff().avcodec_free_context(&codec);
  }

  // Sets finished too, so the error is reported once and later peeks give End.
  Step fail(std::string why) {
    error = std::move(why);
    finished = true;
    return Step::Error;
  }

  Demuxer demux;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  // The frame convert draws. Decoding goes into next, so peeking ahead does not disturb it.
  AVFrame* current = nullptr;
  AVFrame* next = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1000};
  int64_t startTs = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool peeked = false;
  bool hasCurrent = false;
  bool flushed = false;
  bool finished = false;
  double peekMs = 0;
  double peekDurationMs = 0;
  double lastMs = 0;
  double endMs = 0;
  std::string error;
};

// impl_ is built first, so a later throw still frees through ~Impl what was made so far. The size
// is checked before a codec is opened.
WebmDecoder::WebmDecoder(WebmIoFile& io) : impl_(std::make_unique<Impl>(io)) {
  Impl& d = *impl_;
  d.stream = d.demux.find(AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_VP8, AV_CODEC_ID_VP9);
  if (d.stream < 0) throw rt::Error(io.path() + " has no VP8 or VP9 video stream");
  const AVStream* stream = d.demux.format->streams[d.stream];
  d.width = stream->codecpar->width;
  d.height = stream->codecpar->height;
  if (d.width <= 0 || d.height <= 0 || d.width > kMaxSide || d.height > kMaxSide)
    throw rt::Error(io.path() + ": a frame of " + std::to_string(d.width) + " x " + std::to_string(d.height) +
                    " is not between 1 x 1 and 4096 x 4096");
  d.demux.keepOnly(d.stream);
  d.codec = openCodec(stream, io.path());
  d.packet = ff().av_packet_alloc();
  d.current = ff().av_frame_alloc();
  d.next = ff().av_frame_alloc();
  if (!d.packet || !d.current || !d.next) throw std::bad_alloc();
  d.timeBase = stream->time_base;
  d.startTs = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

WebmDecoder::~WebmDecoder() = default;

int32_t WebmDecoder::width() const { return impl_->width; }
int32_t WebmDecoder::height() const { return impl_->height; }
double WebmDecoder::endMs() const { return impl_->endMs; }
const std::string& WebmDecoder::error() const { return impl_->error; }

// Repeats until a frame, the end or an error: it asks the decoder for a frame, and only when the
// decoder wants input does it read one more packet. A second peek without take returns the stored
// time and decodes nothing.
WebmDecoder::Step WebmDecoder::peek(double& timeMs) {
  Impl& d = *impl_;
  if (d.peeked) {
    timeMs = d.peekMs;
    return Step::Frame;
  }
  if (d.finished) return Step::End;
  for (;;) {
    int r = ff().avcodec_receive_frame(d.codec, d.next);
    if (r == 0) {
      // Checked again for each frame because the stream may change size partway.
      if (d.next->width <= 0 || d.next->height <= 0 || d.next->width > kMaxSide || d.next->height > kMaxSide)
        return d.fail("a frame of " + std::to_string(d.next->width) + " x " + std::to_string(d.next->height) +
                      " is over 4096 x 4096");
      int64_t ts = d.next->best_effort_timestamp;
      if (ts == AV_NOPTS_VALUE) ts = d.next->pts;
      // Milliseconds per time base unit. With a time base of 1/1000 it is 1, so startTs 20 and a
      // timestamp of 60 give 40 ms.
      const double scale = av_q2d(d.timeBase) * 1000;
      double ms = ts == AV_NOPTS_VALUE ? d.lastMs : double(ts - d.startTs) * scale;
      // The first picture shows from the start, even when the muxer delayed
      // it behind the audio's priming.
      if (!(ms >= 0) || !d.hasCurrent) ms = 0;
      d.peekMs = ms;
      d.peekDurationMs = frameDuration(d.next) > 0 ? frameDuration(d.next) * scale : 0;
      d.peeked = true;
      timeMs = ms;
      return Step::Frame;
    }
    if (r == AVERROR_EOF) {
      d.finished = true;
      return Step::End;
    }
    if (r != AVERROR(EAGAIN)) return d.fail("a frame does not decode (" + avText(r) + ")");
    // After the flush there is no more input to give, so a decoder still asking for some ends the
    // stream instead of looping.
    if (d.flushed) {
      d.finished = true;
      return Step::End;
    }
    r = ff().av_read_frame(d.demux.format, d.packet);
    if (r == AVERROR_EOF) {
      ff().avcodec_send_packet(d.codec, nullptr);
      d.flushed = true;
      continue;
    }
    if (r < 0) return d.fail("the file cannot be read further (" + avText(r) + ")");
    if (d.packet->stream_index == d.stream) r = ff().avcodec_send_packet(d.codec, d.packet);
    // The decoder keeps its own reference, so the packet is released after each read, sent or not.
    ff().av_packet_unref(d.packet);
    if (r < 0 && r != AVERROR(EAGAIN)) return d.fail("a frame does not decode (" + avText(r) + ")");
  }
}

void WebmDecoder::take() {
  Impl& d = *impl_;
  if (!d.peeked) return;
  // Swapping pointers copies no pixels; the old picture is then released and its empty frame
  // receives the next decode.
  std::swap(d.current, d.next);
  ff().av_frame_unref(d.next);
  d.peeked = false;
  d.hasCurrent = true;
  d.lastMs = d.peekMs;
  // A frame at 960 ms lasting 40 ms ends at 1000; with an unknown duration the end is the frame's
  // own time.
  d.endMs = d.peekMs + d.peekDurationMs;
}

bool WebmDecoder::convert(BitmapData& picture) {
  Impl& d = *impl_;
  // Nothing taken yet, or a picture without pixels, counts as success with nothing drawn.
  if (!d.hasCurrent || !picture.hasPixels()) return true;
  const AVFrame* f = d.current;
  const int32_t w = picture.get_width(), h = picture.get_height();
  // Returns the old scaler while sizes and formats stay the same; otherwise it frees that one and
  // makes another, so the old pointer must be overwritten.
  d.scaler = ff().sws_getCachedContext(d.scaler, f->width, f->height, AVPixelFormat(f->format), w, h, kPictureFormat,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.scaler) {
    const char* name = ff().av_get_pix_fmt_name(AVPixelFormat(f->format));
    // Unlike fail, this leaves finished alone: peek can still go on.
    d.error = std::string("frames of the pixel format ") + (name ? name : "?") + " cannot be shown";
    return false;
  }
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.mutablePixels()), nullptr, nullptr, nullptr};
  const int strides[4] = {w * 4, 0, 0, 0};
  ff().sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
  picture.touch();
  return true;
}

namespace {

// The audio decoder and resampler of one pass over the track.
struct AudioPass {
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = ff().av_packet_alloc();
  AVFrame* frame = ff().av_frame_alloc();
  ~AudioPass() {
    ff().av_frame_free(&frame);
    ff().av_packet_free(&packet);
    ff().swr_free(&resampler);
    ff().avcodec_free_context(&codec);
  }
};

// Appends the resampled frame (or, with null, what the resampler holds).
bool appendSamples(SwrContext* resampler, const AVFrame* frame, PcmData& pcm, int64_t maxFrames) {
  const int in = frame ? frame->nb_samples : 0;
  // An upper bound that covers samples held from earlier calls, so the buffer is grown for the
  // worst case and cut back after. For stereo, a room of 1000 adds 2000 values and a got of 960
  // leaves 1920.
  const int room = ff().swr_get_out_samples(resampler, in);
  if (room <= 0) return true;
  const size_t at = pcm.samples.size();
  pcm.samples.resize(at + size_t(room) * size_t(pcm.channels));
  // Taken after the resize, which may move the storage.
  auto* out = reinterpret_cast<uint8_t*>(pcm.samples.data() + at);
  const int got = ff().swr_convert(resampler, &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in);
  pcm.samples.resize(at + size_t(got > 0 ? got : 0) * size_t(pcm.channels));
  return got >= 0 && pcm.frames() < maxFrames;
}

}  // namespace

PcmPtr WebmDecoder::decodeAudio(WebmIoFile& io) {
  // Only rt::Error becomes null; std::bad_alloc passes to the caller.
  try {
    Demuxer demux;
    demux.open(io);
    const int stream = demux.find(AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS);
    if (stream < 0) return nullptr;
    demux.keepOnly(stream);
    const AVCodecParameters* par = demux.format->streams[stream]->codecpar;
    const AVCodec* codec = ff().avcodec_find_decoder(par->codec_id);
    if (!codec) throw rt::Error(io.path() + ": no decoder for its audio");
    AudioPass pass;
    if (!pass.packet || !pass.frame) throw std::bad_alloc();
    pass.codec = ff().avcodec_alloc_context3(codec);
    if (!pass.codec) throw std::bad_alloc();
    int r = ff().avcodec_parameters_to_context(pass.codec, par);
    pass.codec->thread_count = 1;
    if (r >= 0) r = ff().avcodec_open2(pass.codec, codec, nullptr);
    if (r < 0) throw rt::Error(io.path() + ": the audio does not decode (" + avText(r) + ")");
    const int channels = pass.codec->ch_layout.nb_channels;
    const int rate = pass.codec->sample_rate;
    if (channels <= 0 || rate < 1000 || rate > 384000) throw rt::Error(io.path() + ": audio of an unusable layout or rate");
    AVChannelLayout inLayout{}, outLayout{};
    // An unspecified order carries only a count, so the default layout for that many channels is
    // assumed.
    if (pass.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) ff().av_channel_layout_default(&inLayout, channels);
    else ff().av_channel_layout_copy(&inLayout, &pass.codec->ch_layout);
    auto pcm = std::make_shared<PcmData>();
    pcm->channels = channels == 1 ? 1 : 2;
    pcm->rate = rate;
    ff().av_channel_layout_default(&outLayout, pcm->channels);
    // Both rates are equal, so only the sample format and the channels change. S16 is interleaved,
    // which is why appendSamples passes a single output plane.
    r = ff().swr_alloc_set_opts2(&pass.resampler, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout, pass.codec->sample_fmt,
                            rate, 0, nullptr);
    // Freed before r is tested, so a throw cannot leak them.
    ff().av_channel_layout_uninit(&inLayout);
    ff().av_channel_layout_uninit(&outLayout);
    if (r >= 0) r = ff().swr_init(pass.resampler);
    if (r < 0) throw rt::Error(io.path() + ": the audio cannot be resampled (" + avText(r) + ")");

    // At 48000 Hz this is 57,600,000 frames. It is tested after each append, so the last block may
    // run past it.
    const int64_t maxFrames = int64_t(rate) * kMaxAudioSeconds;
    bool more = true, flushed = false;
    while (more) {
      r = ff().avcodec_receive_frame(pass.codec, pass.frame);
      if (r == 0) {
        more = appendSamples(pass.resampler, pass.frame, *pcm, maxFrames);
        if (!more) GX_TRACE(io.path() + ": the audio is cut after " + std::to_string(kMaxAudioSeconds) + " s");
        continue;
      }
      if (r == AVERROR_EOF || flushed) break;
      if (r != AVERROR(EAGAIN)) throw rt::Error(io.path() + ": the audio does not decode (" + avText(r) + ")");
      r = ff().av_read_frame(demux.format, pass.packet);
      // A read error counts as the end here, unlike in peek: the sound decoded so far is kept.
      if (r < 0) {
        ff().avcodec_send_packet(pass.codec, nullptr);
        flushed = true;
        continue;
      }
      r = ff().avcodec_send_packet(pass.codec, pass.packet);
      ff().av_packet_unref(pass.packet);
      if (r < 0 && r != AVERROR(EAGAIN)) throw rt::Error(io.path() + ": the audio does not decode (" + avText(r) + ")");
    }
    if (more) appendSamples(pass.resampler, nullptr, *pcm, maxFrames);
    if (pcm->frames() == 0) return nullptr;
    return pcm;
  } catch (const rt::Error& e) {
    GX_TRACE(std::string("No sound for the video: ") + e.what());
    return nullptr;
  }
}

}  // namespace platform
