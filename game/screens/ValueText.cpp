/*
 * Turns a dynamic value into screen text through the value's own toString().
 */
#include "game/screens/ValueText.h"

namespace game {

std::string valueText(const rt::Value& value) { return value.toString(); }

}  // namespace game
