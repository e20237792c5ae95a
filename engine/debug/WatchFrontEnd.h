#pragma once
// The debugger watch front end (GxG.watch). No debugger overlay exists for it to drive,
// so it holds nothing yet; the debugger issue fills it.
#include "runtime/ClassBuilder.h"

namespace gx {

class WatchFrontEnd : public rt::Object {
  GX_CLASS(WatchFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
