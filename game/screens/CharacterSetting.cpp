/*
 * Stores one character's offset, scale and facing, and exposes them to the class registry with the
 * same defaults as the C++ declaration: 0, 0, 1.0 and false.
 */
#include "game/screens/CharacterSetting.h"

namespace game {

void CharacterSetting::construct(int32_t x0, int32_t y0, double scale0, bool flipped0) {
  x_ = x0;
  y_ = y0;
  scale_ = scale0;
  flipped_ = flipped0;
}

GX_DEFINE_CLASS(CharacterSetting, "game.screens.CharacterSetting") {
  c.field("x", &CharacterSetting::x_)
      .field("y", &CharacterSetting::y_)
      .field("scale", &CharacterSetting::scale_)
      .field("flipped", &CharacterSetting::flipped_)
      .constructor<int32_t, int32_t, double, bool>({rt::Value(0), rt::Value(0), rt::Value(1.0), rt::Value(false)});
}

}  // namespace game
