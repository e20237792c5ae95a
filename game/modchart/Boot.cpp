/*
 * Asks for both static classes first, then runs ModchartState's static set-up.
 */
#include "game/modchart/Boot.h"

#include "game/modchart/ModchartState.h"

namespace game {

void bootModchart() {
  (void)platform::LuaState::staticClass();
  (void)ModchartState::staticClass();
  ModchartState::initStatics();
}

}  // namespace game
