#include "engine/util/Boot.h"

#include "engine/util/GxPool.h"
#include "engine/util/GxTypedSignal.h"
#include "engine/util/IGxPooled.h"

namespace gx {

void bootBase() {
  (void)IGxDestroyable::staticClass();
  (void)IGxPooled::staticClass();
  (void)IGxPool::staticClass();
  (void)GxPoolAny::staticClass();
  (void)IGxSignal::staticClass();
  (void)GxSignalHandler::staticClass();
  (void)GxSignal0::staticClass();
  (void)GxSignal1::staticClass();
  (void)GxSignal2::staticClass();
  (void)GxSignal3::staticClass();
  (void)GxSignal4::staticClass();
  (void)GxTypedSignalFunctions::staticClass();
}

void resetBase() {}

}  // namespace gx
