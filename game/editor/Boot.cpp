/*
 * Asks for ChartingState's class object, since that call registers it; the result goes unused.
 */
#include "game/editor/Boot.h"

#include "game/editor/ChartingState.h"

namespace game {

void bootEditor() { (void)ChartingState::staticClass(); }

}  // namespace game
