/*
 * Registers the classes before building the facade's statics, and resets the core before the
 * facade.
 */
#include "engine/core/game/Boot.h"

#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"

namespace gx {

void bootFacade() {
  (void)GxGame::staticClass();
  (void)GxG::staticClass();
  GxG::initStatics();
}

void resetFacade() {
  resetCore();
  GxG::resetStatics();
}

}  // namespace gx
