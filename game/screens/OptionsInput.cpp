/*
 * Wraps keyboard, controls and sound access in null checks, so that callers need none for the
 * engine objects.
 */
#include "game/screens/OptionsInput.h"

#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKeyboard.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/ScreenAssets.h"

namespace game {

bool keyJustPressed(int32_t code) {
  return gx::GxG::keys && gx::GxG::keys->checkStatus(code, gx::GxInputStatus::JUST_PRESSED);
}

bool keyHeld(int32_t code) { return gx::GxG::keys && gx::GxG::keys->checkStatus(code, gx::GxInputStatus::PRESSED); }

// The pointer is borrowed from player one, so fetch it anew for each use instead of storing it.
Controls* playerControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

void playMenuSound(const char* key, double volume) {
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(checkedSound(key)), volume);
}

}  // namespace game
