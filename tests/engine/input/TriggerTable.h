#pragma once
// One trigger table per binding kind over an idle, press, hold, release
// sequence: the answers of the four triggers (and a bad one) at each moment.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/GxInputStatus.h"

namespace gxtest {

struct Moment {
  const char* what;
  bool justReleased, released, pressed, justPressed;
};

inline void expectTriggers(const std::function<bool(int32_t)>& at, const Moment& m) {
  using S = gx::GxInputStatus;
  EXPECT_EQ(at(S::JUST_RELEASED), m.justReleased) << m.what;
  EXPECT_EQ(at(S::RELEASED), m.released) << m.what;
  EXPECT_EQ(at(S::PRESSED), m.pressed) << m.what;
  EXPECT_EQ(at(S::JUST_PRESSED), m.justPressed) << m.what;
  EXPECT_FALSE(at(5)) << m.what;
}

inline const Moment kPress{"press", false, false, true, true};
inline const Moment kHold{"hold", false, false, true, false};
inline const Moment kRelease{"release", true, true, false, false};
inline const Moment kIdle{"idle", false, true, false, false};

}  // namespace gxtest
