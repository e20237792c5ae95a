#pragma once
// Tests count a manager's registered timers through this.
#include <cstddef>

#include "engine/core/GxTimerManager.h"

template <>
struct gxtest::Access<gx::GxTimerManager> {
  static size_t timerCount(const gx::GxTimerManager& m) { return m._timers ? m._timers->size() : 0; }
};
