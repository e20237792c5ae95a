#pragma once
// The debugger bitmap log front end (GxG.bitmapLog). No debugger overlay is built for
// it to drive, so it holds nothing: the facade names it and the game loop
// never calls it.
#include "runtime/ClassBuilder.h"

namespace gx {

class BitmapLogFrontEnd : public rt::Object {
  GX_CLASS(BitmapLogFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
