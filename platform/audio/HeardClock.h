#pragma once
// A channel's play position as the listener hears it, smooth and monotonic.
// Between readings it runs on the steady clock; each reading of the heard
// position (from the backend's latest mix, MixClock's extrapolation added)
// pulls it along:
// - a difference within kSlew of the time since the last reading is taken
//   as it is (over an exact backend the clock is the heard position);
// - a larger one is closed by kSlew of the elapsed time per reading (the
//   clock runs at most 5 % fast or slow, never backwards);
// - a heard position more than kHoldMs behind means the audio stopped
//   moving (the data ended, the device stalled, the voice is not heard
//   yet): the clock waits at its value (or moves on to the heard position,
//   whichever is later) instead of running ahead;
// - a heard position more than kJumpMs ahead is taken at once.
namespace platform {

class HeardClock {
 public:
  static constexpr double kSlew = 0.05;
  static constexpr double kHoldMs = 5;
  static constexpr double kJumpMs = 40;

  // The clock reads positionMs at nowMs (a play or a seek).
  void start(double positionMs, double nowMs);
  // One reading of the heard position at nowMs; the clock's new value.
  double update(double heardMs, double nowMs);
  double value() const { return value_; }
  // The clock's value at nowMs without a reading (it runs on from the last).
  double valueAt(double nowMs) const { return value_ + (nowMs > at_ ? nowMs - at_ : 0); }

 private:
  double value_ = 0;
  double at_ = 0;
};

}  // namespace platform
