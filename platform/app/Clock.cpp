/*
 * Converts between steady-clock time points and fractional milliseconds counted from origin_.
 */
#include "platform/app/Clock.h"

#include <thread>

namespace platform {

double SystemClock::nowMs() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - origin_).count();
  return double(ns) / 1e6;
}

void SystemClock::sleepUntil(double ms) {
  auto wake = origin_ + std::chrono::nanoseconds(int64_t(ms * 1e6));
  std::this_thread::sleep_until(wake);
}

void ManualClock::sleepUntil(double ms) {
  // A wake-up already past is recorded too, but does not move now_ back.
  wakeUps_.push_back(ms);
  if (ms > now_) now_ = ms;
}

}  // namespace platform
