#pragma once
// One row of the story menu characters' table: the draw offset, the size
// factor and the facing of one character.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class CharacterSetting : public rt::Object {
  GX_CLASS(CharacterSetting, rt::Object)
 public:
  int32_t x = 0;
  int32_t y = 0;
  double scale = 1.0;
  bool flipped = false;

  void construct(int32_t x = 0, int32_t y = 0, double scale = 1.0, bool flipped = false);
};

}  // namespace game
