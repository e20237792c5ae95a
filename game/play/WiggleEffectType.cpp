/*
 * Gives the wave shapes their runtime names, in the order of the enum's values.
 */
#include "game/play/WiggleEffectType.h"

GX_DEFINE_CONSTANT_ENUM(game::WiggleEffectType, "game.play.WiggleEffectType", "DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL",
                        "HEAT_WAVE_VERTICAL", "FLAG")
