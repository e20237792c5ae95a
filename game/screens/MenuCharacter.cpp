/*
 * Builds a menu slot from one of two sprite atlases and switches it between named characters.
 * construct() fixes the atlas, registers animations under the keys that setCharacter() later
 * plays, and sets the hitbox that later sizes are measured from. setCharacter() then plays a key
 * and applies the placement found for it in settings(), one table shared by the slots.
 */
#include "game/screens/MenuCharacter.h"

#include "engine/render/GxAnimationController.h"
#include "game/screens/ScreenAssets.h"

namespace game {

namespace {

struct AnimRow {
  const char* name;
  const char* prefix;
};
constexpr AnimRow SHARED_ANIMS[] = {{"bf", "BF idle dance white"},
                                    {"bfConfirm", "BF HEY!!"},
                                    {"gf", "GF Dancing Beat WHITE"},
                                    {"dad", "Dad idle dance BLACK LINE"},
                                    {"spooky", "spooky dance idle BLACK LINES"},
                                    {"rook", "Rook Idle Dance"},
                                    {"mom", "Mom Idle BLACK LINES"},
                                    {"parents-christmas", "Parent Christmas Idle"},
                                    {"senpai", "SENPAI idle Black Lines"}};
constexpr int32_t SHARED_FPS = 24;
constexpr int32_t FERRIS_FPS = 8;

}  // namespace

// Built on the first call and kept from then on, so the returned reference stays valid.
const std::map<std::string, rt::Ref<CharacterSetting>>& MenuCharacter::settings() {
  static const std::map<std::string, rt::Ref<CharacterSetting>> table = {
      {"bf", rt::New<CharacterSetting>(0, -20, 1.0, true)},
      {"gf", rt::New<CharacterSetting>(50, 80, 1.5, true)},
      {"dad", rt::New<CharacterSetting>(-15, 130, 1.0, false)},
      {"spooky", rt::New<CharacterSetting>(20, 30, 1.0, false)},
      {"rook", rt::New<CharacterSetting>(0, 0, 1.0, true)},
      {"mom", rt::New<CharacterSetting>(-30, 140, 0.85, false)},
      {"parents-christmas", rt::New<CharacterSetting>(100, 130, 1.8, false)},
      {"senpai", rt::New<CharacterSetting>(-40, -45, 1.4, false)},
      {"ferris", rt::New<CharacterSetting>(-40, 175, 1.0, false)},
  };
  return table;
}

void MenuCharacter::construct(int32_t x_, int32_t y_, double scale, bool flipped_, bool ferrisAtlas) {
  gx::GxSprite::construct(x_, y_);
  flipped = flipped_;
  antialiasing = true;
  if (ferrisAtlas) {
    set_frames(checkedAtlas("ferrisSelec"));
    animation->addByPrefix("ferris", "ferrisSelec idle", FERRIS_FPS, true);
  } else {
    set_frames(checkedAtlas("campaign_menu_UI_characters"));
    // The names must match the keys given to setCharacter(). These animations loop, except
    // bfConfirm, which runs through once.
    for (const AnimRow& a : SHARED_ANIMS)
      animation->addByPrefix(a.name, a.prefix, SHARED_FPS, std::string_view(a.name) != "bfConfirm");
  }
  setGraphicSize(int32_t(width * scale));
  updateHitbox();
}

void MenuCharacter::setCharacter(const std::string& character) {
  if (character.empty()) {
    set_visible(false);
    return;
  }
  set_visible(true);
  animation->play(character);
  const auto it = settings().find(character);
  // bfConfirm ends here: it has an animation but no row in the table, so it keeps the placement of
  // the character shown before it.
  if (it == settings().end()) return;
  const CharacterSetting& s = *it->second;
  offset->set(s.x(), s.y());
  // No updateHitbox() follows, so width stays as construct() left it. With a width of 200, mom
  // gives 170 and a later dad gives 200 again.
  setGraphicSize(int32_t(width * s.scale()));
  // The picture is mirrored when slot and character disagree: a flipped slot shows bf (true) as
  // drawn and dad (false) mirrored.
  flipX = flipped != s.flipped();
}

GX_DEFINE_CLASS(MenuCharacter, "game.screens.MenuCharacter") {
  c.field("flipped", &MenuCharacter::flipped)
      .method("setCharacter", &MenuCharacter::setCharacter)
      .constructor<int32_t, int32_t, double, bool, bool>(
          {rt::Value(0), rt::Value(0), rt::Value(1.0), rt::Value(false), rt::Value(false)});
}

}  // namespace game
