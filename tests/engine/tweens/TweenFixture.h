#pragma once
// Shared set-up of the tween tests: the engine core and the tweens booted,
// one manager of the test's own (the global manager stays empty unless a
// test sets it), and helpers for options records and logging callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../core/CoreFixture.h"
#include "engine/math/GxPoint.h"
#include "engine/tweens/GxTweenManager.h"
#include "runtime/Record.h"

namespace gxtest {

using Log = std::vector<std::string>;

class TweenTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // n manager updates of dt seconds each.
  void run(int n, double dt);
  rt::Ref<gx::GxTweenManager> manager;
};

rt::Ref<rt::Record> opts(std::initializer_list<std::pair<const char*, rt::Value>> fields);
// A callback that appends the entry to the log.
rt::Value logTo(Log& log, std::string entry);
// A callback that counts its calls.
rt::Value counter(int& calls);
// The text of the runtime error the call raises ("" when none).
std::string errorOf(const std::function<void()>& call);

// A basic object with a numeric field behind a setter (which counts its
// writes), a field without one, a point and a NaN field.
class Thing : public gx::GxBasic {
  GX_CLASS(Thing, gx::GxBasic)
 public:
  double x = 0;
  double y = 0;
  double notANumber = 0;
  rt::Ref<gx::GxPoint> scale;
  int32_t xWrites = 0;
  void construct(double x0 = 0);
  double set_x(double v) {
    ++xWrites;
    return x = v;
  }
  double set_y(double v) { return y = v; }
};

}  // namespace gxtest
