#pragma once
// What the kit says of touch input. maxTouchPoints answers kMaxTouchPoints
// when the system reports a touch device and 0 when it reports none (SDL
// gives no per-device contact limit; ten covers the hands of one player).
// inputMode is stored only: touches always arrive as raw touch points.
#include <string>

#include "runtime/ClassBuilder.h"

namespace platform {

struct MultitouchInputMode : public rt::Object {
  GX_CLASS(MultitouchInputMode, rt::Object)
 public:
  static const char* const NONE;
  static const char* const TOUCH_POINT;
};

class Multitouch : public rt::Object {
  GX_CLASS(Multitouch, rt::Object)
 public:
  static constexpr int32_t kMaxTouchPoints = 10;

  // Empty until someone sets it.
  inline static std::string inputMode;

  static int32_t get_maxTouchPoints();
};

}  // namespace platform
