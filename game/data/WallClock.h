#pragma once
// The time of day for what the game stamps with it (replay files): ms since
// 1970-01-01 00:00 UTC, whole. Tests put a fixed clock in its place.
#include <functional>

namespace game {

double wallClockMs();
// Null puts the system clock back.
void setWallClockForTests(std::function<double()> clock);

}  // namespace game
