#pragma once
// Where the output device's mixes fall on the steady clock. A device reports
// its own clock (the frames it has mixed, in ms) only in steps of one mix
// period, and every voice's offset moves with it. Each reading that shows a
// new device time bounds the moment of that mix: it happened at or before
// the reading, and after the previous reading that still showed the older
// time. The estimate is the earliest a mix has been seen (the latest lower
// bound: a mix that comes late does not move it), let down slowly (so a
// device clock a little slower than the steady clock is followed) and reset
// when a reading contradicts it by more than a period (a device that
// stalled and lost time, or a new device).
//
// Over a backend whose device clock is the steady clock itself (the tests'
// exact fake, the silent voices) the estimate is exact from the first
// reading.
namespace platform {

class MixClock {
 public:
  // One reading: the device clock now, and now on the steady clock.
  void observe(double deviceMs, double nowMs);
  // The device time at nowMs, extrapolated from the mixes seen so far.
  double deviceAt(double nowMs) const { return have_ ? nowMs + offset_ : 0; }
  // How long ago (steady ms) the mix that stamped deviceMs happened, held to
  // 0..two mix periods. A mix may come late (the device's thread woke late:
  // OpenAL Soft's null output sleeps half a period at a time), while what
  // the device mixed before plays on; past two periods it has stalled, and
  // nothing is heard beyond what it mixed.
  double sinceMix(double deviceMs, double nowMs) const;
  // The size of the device's last step (its mix period; 0 before two steps).
  double period() const { return period_; }
  void reset() { *this = MixClock(); }

  // How fast the estimate is let down, in ms per steady second.
  static constexpr double kDriftPerSecond = 0.2;
  // Readings of one mix through different calls (the device's clock in
  // nanoseconds, a source's in seconds) differ by rounding only.
  static constexpr double kSameMs = 0.001;

 private:
  bool have_ = false;
  double offset_ = 0;    // device time minus steady time at a mix
  double lastDevice_ = 0;
  double lastRead_ = 0;  // steady time of the latest reading
  double lastStep_ = 0;  // ... and of the first that showed lastDevice_
  double period_ = 0;
};

}  // namespace platform
