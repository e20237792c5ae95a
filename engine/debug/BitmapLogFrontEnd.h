#pragma once
// The debugger bitmap log front end (GxG.bitmapLog). No debugger overlay exists for it to drive,
// so it holds nothing yet; the debugger issue fills it.
#include "runtime/ClassBuilder.h"

namespace gx {

class BitmapLogFrontEnd : public rt::Object {
  GX_CLASS(BitmapLogFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
