#pragma once
// Anything with a press state offers these four read-only answers (inputs,
// touches, clickable buttons). The object binding of an action polls through
// them only.
#include "runtime/ClassBuilder.h"

namespace gx {

class IGxInput : public rt::Interface {
  GX_INTERFACE(IGxInput, rt::Interface)
 public:
  virtual bool get_justReleased() = 0;
  virtual bool get_released() = 0;
  virtual bool get_pressed() = 0;
  virtual bool get_justPressed() = 0;
};

}  // namespace gx
