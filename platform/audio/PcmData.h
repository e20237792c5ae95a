#pragma once
// A sound's data, shared (read-only) by every voice that plays it, with the
// tags of its file. Either decoded whole, as interleaved signed 16-bit
// samples (short sounds), or kept encoded: the Ogg Vorbis bytes of a track,
// which its voices decode as they play (`encoded` set, `samples` empty),
// with the frame count its header gives; or, for a track read from a file
// and kept for later, only the file it lives in (`file` set): each voice
// reads the bytes again when it starts (trackVoiceData).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/TrackFile.h"

namespace platform {

struct PcmData {
  int32_t channels = 0;  // 1 or 2
  int32_t rate = 0;      // frames per second
  std::vector<int16_t> samples;
  std::optional<std::string> title;
  std::optional<std::string> artist;
  // A track kept encoded: its bytes and its length in frames.
  std::shared_ptr<const std::vector<uint8_t>> encoded;
  std::shared_ptr<const TrackFile> file;
  int64_t encodedFrames = 0;

  bool streamed() const { return encoded != nullptr || file != nullptr; }
  int64_t frames() const {
    if (streamed()) return encodedFrames;
    return channels > 0 ? int64_t(samples.size()) / channels : 0;
  }
  // Whole milliseconds.
  double lengthMs() const;
  // The frame at ms, held to 0..frames().
  int64_t frameAt(double ms) const;
  // The largest absolute sample (0..1) of the left and right channel over the
  // frames [end - window, end); a mono sound gives the same value twice. A
  // track kept encoded has no samples here: 0 (its voices answer instead).
  void peaks(int64_t end, int64_t window, double& left, double& right) const;
};

using PcmPtr = std::shared_ptr<const PcmData>;

// The largest absolute sample (0..1) of the left and right channel over
// `frames` interleaved frames.
void samplePeaks(const int16_t* samples, int32_t channels, int64_t frames, double& left, double& right);

}  // namespace platform
