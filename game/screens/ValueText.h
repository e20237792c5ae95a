#pragma once
// A value joined into a screen text: a Float in its shortest "%.15g" form
// (2.0 as "2", 0.5 as "0.5"), an Int as a plain decimal, a Bool as "true" or
// "false", nothing as "null".
#include <string>

#include "runtime/Value.h"

namespace game {

std::string valueText(const rt::Value& value);

}  // namespace game
