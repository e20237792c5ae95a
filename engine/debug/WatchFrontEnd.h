#pragma once
// The debugger watch front end (GxG.watch). No debugger overlay is built for
// it to drive, so it holds nothing: the facade names it and the game loop
// never calls it.
#include "runtime/ClassBuilder.h"

namespace gx {

class WatchFrontEnd : public rt::Object {
  GX_CLASS(WatchFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
