#pragma once
// One row of the story menu characters' table: the draw offset, the size
// factor and the facing of one character.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class CharacterSetting : public rt::Object {
  GX_CLASS(CharacterSetting, rt::Object)
 public:
  void construct(int32_t x = 0, int32_t y = 0, double scale = 1.0, bool flipped = false);

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  double scale() const { return scale_; }
  bool flipped() const { return flipped_; }

 private:
  int32_t x_ = 0;
  int32_t y_ = 0;
  double scale_ = 1.0;
  bool flipped_ = false;
};

}  // namespace game
