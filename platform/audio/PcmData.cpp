/*
 * Converts between milliseconds and frames and measures peaks of interleaved 16-bit samples;
 * samplePeaks also serves the decoded chunks of streamed voices.
 */
#include "platform/audio/PcmData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

double PcmData::lengthMs() const { return rate > 0 ? std::floor(double(frames()) * 1000.0 / rate) : 0; }

int64_t PcmData::frameAt(double ms) const {
  // Written as a negated comparison so that NaN also gives frame 0.
  if (rate <= 0 || !(ms > 0)) return 0;
  double f = std::floor(ms * rate / 1000.0);
  // Compared as doubles before the cast, so a huge ms cannot overflow the integer.
  return f >= double(frames()) ? frames() : int64_t(f);
}

void samplePeaks(const int16_t* s, int32_t channels, int64_t frames, double& left, double& right) {
  int32_t l = 0, r = 0;
  if (channels == 1) {
    for (int64_t i = 0; i < frames; ++i) l = std::max(l, std::abs(int32_t(s[i])));
    r = l;
  } else if (channels == 2) {
    for (int64_t i = 0; i < frames; ++i) {
      l = std::max(l, std::abs(int32_t(s[2 * i])));
      r = std::max(r, std::abs(int32_t(s[2 * i + 1])));
    }
  }
  // A sample of -32768 has the magnitude 32768, slightly over 1 after the division, hence the cap.
  left = std::min(1.0, l / 32767.0);
  right = std::min(1.0, r / 32767.0);
}

void PcmData::peaks(int64_t end, int64_t window, double& left, double& right) const {
  left = right = 0;
  if (streamed()) return;
  end = std::clamp<int64_t>(end, 0, frames());
  int64_t begin = std::max<int64_t>(0, end - window);
  samplePeaks(samples.data() + begin * channels, channels, end - begin, left, right);
}

}  // namespace platform
