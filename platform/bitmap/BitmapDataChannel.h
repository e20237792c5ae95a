/*
 * Each flag is a separate bit (1, 2, 4, 8), so no two channels share a value.
 */
#pragma once
// Channel flags of copyChannel.
#include "runtime/ClassBuilder.h"

namespace platform {

class BitmapDataChannel : public rt::Object {
  GX_CLASS(BitmapDataChannel, rt::Object)
 public:
  static constexpr int32_t RED = 1;
  static constexpr int32_t GREEN = 2;
  static constexpr int32_t BLUE = 4;
  static constexpr int32_t ALPHA = 8;
};

}  // namespace platform
