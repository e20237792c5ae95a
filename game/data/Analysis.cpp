/*
 * Registers the class with its single field, the press list.
 */
#include "game/data/Analysis.h"

namespace game {

GX_DEFINE_CLASS(Analysis, "game.data.Analysis") { c.field("anaArray", &Analysis::anaArray_); }

}  // namespace game
