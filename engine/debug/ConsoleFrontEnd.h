#pragma once
// The debugger console front end (GxG.console). No debugger overlay is built for
// it to drive, so it holds nothing: the facade names it and the game loop
// never calls it.
#include "runtime/ClassBuilder.h"

namespace gx {

class ConsoleFrontEnd : public rt::Object {
  GX_CLASS(ConsoleFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
