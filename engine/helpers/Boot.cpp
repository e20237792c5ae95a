/*
 * Registers three helper classes and makes the scratch objects of two of them; a reset drops those
 * objects and runs the same boot again.
 */
#include "engine/helpers/Boot.h"

#include "engine/helpers/GxCollision.h"
#include "engine/helpers/GxSpriteUtil.h"
#include "engine/tile/GxTileblock.h"

namespace gx {

void bootHelpers() {
  (void)GxSpriteUtil::staticClass();
  (void)GxCollision::staticClass();
  (void)GxTileblock::staticClass();
  GxSpriteUtil::bootStatics();
  GxCollision::bootStatics();
}

void resetHelpers() {
  GxSpriteUtil::resetStatics();
  GxCollision::resetStatics();
  bootHelpers();
}

}  // namespace gx
