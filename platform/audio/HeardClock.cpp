/*
 * Runs a play position on from its last reading and bends it towards each newly heard position.
 */
#include "platform/audio/HeardClock.h"

#include <algorithm>

namespace platform {

void HeardClock::start(double positionMs, double nowMs) {
  value_ = positionMs;
  at_ = nowMs;
}

double HeardClock::update(double heardMs, double nowMs) {
  const double elapsed = std::max(0.0, nowMs - at_);
  const double predicted = value_ + elapsed;
  const double error = heardMs - predicted;
  // After 20 ms the slew is 1 ms: heard 10 ms ahead of the prediction, the clock moves on by 21.
  const double slew = kSlew * elapsed;
  double next;
  if (std::abs(error) <= slew) next = heardMs;
  else if (error > kJumpMs) next = heardMs;
  else if (error > 0) next = predicted + slew;
  else if (error < -kHoldMs) next = heardMs;
  else next = predicted - slew;
  value_ = std::max(value_, next);
  at_ = std::max(at_, nowMs);
  return value_;
}

}  // namespace platform
