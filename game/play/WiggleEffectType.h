#pragma once
// The five shapes of the wave effect. The shader compares its integer
// parameter with the position of a shape's name in this list.
#include "runtime/Enum.h"

namespace game {
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };
}  // namespace game

GX_DECLARE_ENUM(game::WiggleEffectType)
