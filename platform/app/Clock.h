#pragma once
// Time sources of the frame loop. The system clock is monotonic (64-bit
// nanoseconds underneath); the manual clock is what tests drive: it moves only
// when told, and its sleep records the wake-up asked and jumps to it.
#include <chrono>
#include <vector>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the clock was made.
  virtual double nowMs() = 0;
  // Blocks until nowMs() reaches ms (returns at once when it already has).
  virtual void sleepUntil(double ms) = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock() : origin_(std::chrono::steady_clock::now()) {}
  double nowMs() override;
  void sleepUntil(double ms) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
 public:
  double nowMs() override { return now_; }
  void sleepUntil(double ms) override;
  void set(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }
  // Wake-up times asked since the last clear, in order.
  const std::vector<double>& wakeUps() const { return wakeUps_; }
  void clearWakeUps() { wakeUps_.clear(); }

 private:
  double now_ = 0;
  std::vector<double> wakeUps_;
};

}  // namespace platform
