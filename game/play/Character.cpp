#include "game/play/Character.h"

namespace game {

void Character::construct(double x, double y, std::string character, bool player) {
  gx::GxSprite::construct(x, y);
  curCharacter = std::move(character);
  isPlayer = player;
  animOffsets = rt::New<rt::StringMap>();
}

void Character::dance() {}

void Character::playAnim(const std::string&, bool, bool, int32_t) {}

GX_DEFINE_CLASS(Character, "game.play.Character") {
  c.field("curCharacter", &Character::curCharacter)
      .field("isPlayer", &Character::isPlayer)
      .field("debugMode", &Character::debugMode)
      .field("holdTimer", &Character::holdTimer)
      .field("animOffsets", &Character::animOffsets)
      .method("dance", &Character::dance)
      .method("playAnim", &Character::playAnim, {rt::Value(), false, false, 0});
}

}  // namespace game
