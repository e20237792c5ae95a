#include "engine/util/Boot.h"

#include "engine/math/Boot.h"
#include "engine/util/GxPool.h"
#include "engine/util/IGxPooled.h"

namespace gx {

void bootBase() {
  (void)IGxDestroyable::staticClass();
  (void)IGxPooled::staticClass();
  (void)IGxPool::staticClass();
  (void)GxPoolAny::staticClass();
  bootMath();
}

void resetBase() { resetMath(); }

}  // namespace gx
