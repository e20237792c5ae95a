#include "platform/audio/MixClock.h"

#include <algorithm>

namespace platform {

void MixClock::observe(double deviceMs, double nowMs) {
  if (!have_ || deviceMs < lastDevice_ - kSameMs || nowMs < lastRead_) {
    // The first reading, a device clock that went back (a new device) or a
    // steady clock that did: start again from this reading.
    have_ = true;
    offset_ = deviceMs - nowMs;
    lastDevice_ = deviceMs;
    lastRead_ = lastStep_ = nowMs;
    period_ = 0;
    return;
  }
  if (deviceMs > lastDevice_ + kSameMs) {
    const double drift = kDriftPerSecond * (nowMs - lastStep_) / 1000;
    // The mix that stamped deviceMs was seen in (lastRead_, nowMs]. Mixes
    // come late by a little now and then, so only a reading that shows one
    // more than a period later than the estimate says contradicts it.
    const double lower = deviceMs - nowMs;
    const double upper = deviceMs - lastRead_;
    offset_ = std::max(offset_ - drift, lower);
    if (offset_ > upper + period_) offset_ = lower;
    period_ = deviceMs - lastDevice_;
    lastDevice_ = deviceMs;
    lastStep_ = nowMs;
  }
  lastRead_ = nowMs;
}

double MixClock::sinceMix(double deviceMs, double nowMs) const {
  if (!have_) return 0;
  return std::clamp(deviceAt(nowMs) - deviceMs, 0.0, 2 * period_);
}

}  // namespace platform
