#pragma once
// The debugger overlay: an empty display sprite. Nothing creates one; the
// interaction window knows the debugger's own widgets by this class among
// their ancestors.
#include "platform/display/Sprite.h"

namespace gx {

class GxDebugger : public platform::Sprite {
  GX_CLASS(GxDebugger, platform::Sprite)
 public:
  void construct() { platform::Sprite::construct(); }
};

}  // namespace gx
