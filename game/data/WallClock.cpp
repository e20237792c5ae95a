/*
 * Answers with a replaceable test clock when one is set, otherwise with the system clock.
 */
#include "game/data/WallClock.h"

#include <chrono>

namespace game {

namespace {

// Built on the first call, so static initialisation order does not matter.
std::function<double()>& testClock() {
  static std::function<double()> clock;
  return clock;
}

}  // namespace

double wallClockMs() {
  if (testClock()) return testClock()();
  using namespace std::chrono;
  return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void setWallClockForTests(std::function<double()> clock) { testClock() = std::move(clock); }

}  // namespace game
