#pragma once
// The public face of a pool, whatever it holds.
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace gx {

class IGxPool : public rt::Interface {
  GX_INTERFACE(IGxPool, rt::Interface)
 public:
  // Fills the pool with that many new objects (nothing for n <= 0).
  virtual void preAllocate(int32_t n) = 0;
  // Empties the pool and returns its previous storage, stale entries included.
  virtual rt::Ref<rt::Array> clear() = 0;
};

}  // namespace gx
