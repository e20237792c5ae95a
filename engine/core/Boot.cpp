#include "engine/core/Boot.h"

#include "engine/core/GxAssets.h"
#include "engine/core/GxBasic.h"
#include "engine/core/GxRenderMethod.h"
#include "engine/core/GxVersion.h"
#include "engine/core/IGxSprite.h"

namespace gx {

void bootCore() {
  (void)GxBasic::staticClass();
  (void)IGxBasic::staticClass();
  (void)IGxSprite::staticClass();
  (void)GxAssets::staticClass();
  (void)GxVersion::staticClass();
  (void)rt::EnumTraits<GxRenderMethod>::info();
}

void resetCore() { GxBasic::idEnumerator = 0; }

}  // namespace gx
