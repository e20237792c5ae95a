#pragma once
// A whole count read from outside input (chart steps, saved frames, note
// fields): an int as it is, a fraction cut toward zero and held at the int32
// limits (NaN gives 0), a boolean 0 or 1, anything else 0.
#include <cstdint>

#include "runtime/Value.h"

namespace game {

int32_t wholeCount(const rt::Value& v);

}  // namespace game
