/*
 * Makes the pool operations callable by name through the interface.
 */
#include "engine/util/IGxPool.h"

namespace gx {

GX_DEFINE_CLASS(IGxPool, "gx.util.IGxPool") {
  c.method("preAllocate", &IGxPool::preAllocate).method("clear", &IGxPool::clear);
}

}  // namespace gx
