#pragma once
// The nine binding names of the save (four lane keys, the reset key and four
// pad buttons), their defaults, their repair and their reading as codes.
// Saved names are outside input: a save can be hand-edited or come from
// another install.
#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"

namespace game {

class KeyBinds : public rt::Object {
  GX_CLASS(KeyBinds, rt::Object)
 public:
  static bool gamepad;

  // Fills missing names (and lane keys on the number pad) with their
  // defaults, one trace line each, in the slot bound now. Never flushes.
  static void keyCheck();
  // Writes every default, then reloads player one's bindings. Never flushes.
  static void resetBinds();

  // The code a saved name binds: the name's text form, upper-cased, looked
  // up in the key table (keys) or the pad's input table (buttons). A null
  // or "?" name, and a lane's unknown name (one the table does not hold; the
  // reset key's binds NONE), binds the default of that save key when no
  // other key of its group holds that code, else NONE (-1); either way with
  // one trace line unless `traced` is false (the play state asks on every
  // key event). The save is left as it is.
  static int32_t savedCode(const std::string& saveKey, bool traced = true);

  static void resetStatics() { gamepad = false; }
};

}  // namespace game
