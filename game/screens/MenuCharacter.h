#pragma once
// One of the story menu's three character slots: shows a character by key
// with the offset, size and facing of the fixed settings table, or hides
// itself for "". The size always starts from the slot's own hitbox, so
// repeated changes do not compound.
#include <map>
#include <string>

#include "engine/render/GxSprite.h"
#include "game/screens/CharacterSetting.h"

namespace game {

class MenuCharacter : public gx::GxSprite {
  GX_CLASS(MenuCharacter, gx::GxSprite)
 public:
  static const std::map<std::string, rt::Ref<CharacterSetting>>& settings();

  void construct(int32_t x = 0, int32_t y = 0, double scale = 1, bool flipped = false, bool ferrisAtlas = false);
  // A key the table lacks shows the animation (when there is one) and keeps
  // the offset, size and facing.
  void setCharacter(const std::string& character);

 private:
  bool flipped = false;
};

}  // namespace game
