#pragma once
// Decoded audio: interleaved signed 16-bit samples that every channel of a
// sound shares (read-only once decoded), with the tags of the file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PcmData {
  int32_t channels = 0;  // 1 or 2
  int32_t rate = 0;      // frames per second
  std::vector<int16_t> samples;
  std::optional<std::string> title;
  std::optional<std::string> artist;

  int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
  // Whole milliseconds.
  double lengthMs() const;
  // The frame at ms, held to 0..frames().
  int64_t frameAt(double ms) const;
  // The largest absolute sample (0..1) of the left and right channel over the
  // frames [end - window, end); a mono sound gives the same value twice.
  void peaks(int64_t end, int64_t window, double& left, double& right) const;
};

using PcmPtr = std::shared_ptr<const PcmData>;

}  // namespace platform
