#include "engine/util/Boot.h"

#include "engine/util/GxPool.h"
#include "engine/util/IGxPooled.h"

namespace gx {

void bootBase() {
  (void)IGxDestroyable::staticClass();
  (void)IGxPooled::staticClass();
  (void)IGxPool::staticClass();
  (void)GxPoolAny::staticClass();
}

void resetBase() {}

}  // namespace gx
