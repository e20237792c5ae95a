#pragma once
// The surface of GxBasic for classes that do not derive from it (the widget
// kit's widgets declare it). Registered by name; the engine's own classes do
// not declare it.
#include "runtime/ClassBuilder.h"

namespace gx {

class IGxBasic : public rt::Interface {
  GX_INTERFACE(IGxBasic, rt::Interface)
 public:
};

}  // namespace gx
