#pragma once
// The debugger log front end (GxG.log). No debugger overlay is built for
// it to drive, so it holds nothing: the facade names it and the game loop
// never calls it.
#include "runtime/ClassBuilder.h"

namespace gx {

class LogFrontEnd : public rt::Object {
  GX_CLASS(LogFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
