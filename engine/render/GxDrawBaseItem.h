#pragma once
// A draw batch of a camera. For now only the class-wide draw-call counter
// that the game loop sets to 0 at the start of every tile draw; the draw
// batch issue fills the rest.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxDrawBaseItem : public rt::Object {
  GX_CLASS(GxDrawBaseItem, rt::Object)
  static int32_t drawCalls;
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
