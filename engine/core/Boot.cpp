#include "engine/core/Boot.h"

#include "engine/core/GxBasic.h"
#include "engine/core/IGxSprite.h"

namespace gx {

void bootCore() {
  (void)GxBasic::staticClass();
  (void)IGxBasic::staticClass();
  (void)IGxSprite::staticClass();
}

void resetCore() { GxBasic::idEnumerator = 0; }

}  // namespace gx
