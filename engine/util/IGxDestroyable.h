#pragma once
// Anything that can be released: destroy drops the references the object
// holds so that it can be reused or discarded. It never frees the object.
#include "runtime/ClassBuilder.h"

namespace gx {

class IGxDestroyable : public rt::Interface {
  GX_INTERFACE(IGxDestroyable, rt::Interface)
 public:
  virtual void destroy() = 0;
};

}  // namespace gx
