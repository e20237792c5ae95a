#pragma once
// An object that knows its own pool: put() gives it back. Implementers carry
// the flag _inPool, so that a second put cannot make the object available
// twice (see GxPool::putUnsafe).
#include "engine/util/IGxDestroyable.h"

namespace gx {

class IGxPooled : public IGxDestroyable {
  GX_INTERFACE(IGxPooled, IGxDestroyable)
 public:
  virtual void put() = 0;
};

}  // namespace gx
