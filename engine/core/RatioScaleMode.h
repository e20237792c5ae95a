#pragma once
#include "engine/core/BaseScaleMode.h"

namespace gx {

// Keeps the logical aspect ratio: fits the game inside the window, or with
// fillScreen covers the window and crops the game. Sizes are whole pixels.
class RatioScaleMode : public BaseScaleMode {
  GX_CLASS(RatioScaleMode, BaseScaleMode)
 public:

  bool fillScreen = false;

  void construct(bool fillScreen = false);
  void updateGameSize(int32_t width, int32_t height) override;
};

}  // namespace gx
