#include "game/screens/CharacterSetting.h"

namespace game {

void CharacterSetting::construct(int32_t x_, int32_t y_, double scale_, bool flipped_) {
  x = x_;
  y = y_;
  scale = scale_;
  flipped = flipped_;
}

GX_DEFINE_CLASS(CharacterSetting, "game.screens.CharacterSetting") {
  c.field("x", &CharacterSetting::x)
      .field("y", &CharacterSetting::y)
      .field("scale", &CharacterSetting::scale)
      .field("flipped", &CharacterSetting::flipped)
      .constructor<int32_t, int32_t, double, bool>({rt::Value(0), rt::Value(0), rt::Value(1.0), rt::Value(false)});
}

}  // namespace game
