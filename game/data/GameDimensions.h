#pragma once
// The game's logical size in pixels.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class GameDimensions : public rt::Object {
  GX_CLASS(GameDimensions, rt::Object)
 public:
  static constexpr int32_t width = 1280;
  static constexpr int32_t height = 720;
};

}  // namespace game
