#pragma once
// A setting as the save slot bound now holds it, read at the moment of use:
// null when the slot is unbound or the key was never written.
#include <string_view>

#include "runtime/Value.h"

namespace game {

rt::Value savedSetting(std::string_view key);

}  // namespace game
