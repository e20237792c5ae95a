#pragma once
// Settings as the save slot bound now holds them, read at the moment of use.
// A key that was never written, or a slot that is unbound, reads as null;
// "missing" means absent or null.
#include <string_view>

#include "runtime/Value.h"

namespace game {

rt::Value savedSetting(std::string_view key);
// A switch: true, or a number whose integer part is not 0; anything else
// (missing, text) is off.
bool savedFlag(std::string_view key);
bool settingMissing(std::string_view key);
// A number setting; anything else (missing, text) reads as 0.
double savedNumber(std::string_view key);
// Stores a value in the bound slot's data (nothing while unbound); the file
// is written at the slot's next flush.
void writeSetting(std::string_view key, rt::Value value);

}  // namespace game
