#pragma once
// The debugger console front end (GxG.console). No debugger overlay exists for it to drive,
// so it holds nothing yet; the debugger issue fills it.
#include "runtime/ClassBuilder.h"

namespace gx {

class ConsoleFrontEnd : public rt::Object {
  GX_CLASS(ConsoleFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
