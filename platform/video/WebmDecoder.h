#pragma once
// The FFmpeg side of the player, kept out of every other header: a
// Matroska/WebM demuxer over a WebmIoFile (custom IO, no format probing), a
// VP8 or VP9 decoder on the calling thread, and the conversion of a decoded
// frame into a BitmapData's 0xAARRGGBB pixels. `decodeAudio` turns the audio
// track (Vorbis or Opus) into 16-bit PCM for the audio layer.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/PcmData.h"

namespace platform {

class BitmapData;
class WebmIoFile;

class WebmDecoder {
 public:
  // The largest frame side the player shows.
  static constexpr int32_t kMaxSide = 4096;

  enum class Step { Frame, End, Error };

  // Opens the reader from its first byte; raises rt::Error when the file is
  // not a WebM with a VP8 or VP9 video stream of at most 4096 x 4096.
  explicit WebmDecoder(WebmIoFile& io);
  ~WebmDecoder();
  WebmDecoder(const WebmDecoder&) = delete;
  WebmDecoder& operator=(const WebmDecoder&) = delete;

  int32_t width() const;
  int32_t height() const;

  // Decodes the frame after the current one, when not decoded yet, and
  // gives its time in ms from the stream's start. End once no frame
  // follows; Error with the reason in error().
  Step peek(double& timeMs);
  // The peeked frame becomes the current one (the one `convert` draws).
  void take();
  // The end time (ms) of the last frame taken: its time plus its duration.
  double endMs() const;
  // Draws the current frame into the picture (scaled when the stream's size
  // changed); false with the reason in error().
  bool convert(BitmapData& picture);
  const std::string& error() const;

  // The audio track of the reader's file as PCM (mono stays mono, more
  // channels become stereo); null when there is none or it cannot be
  // decoded (one diagnostic line). Leaves the reader's offset anywhere.
  static PcmPtr decodeAudio(WebmIoFile& io);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
