#pragma once
// The debugger log front end (GxG.log). No debugger overlay exists for it to drive,
// so it holds nothing yet; the debugger issue fills it.
#include "runtime/ClassBuilder.h"

namespace gx {

class LogFrontEnd : public rt::Object {
  GX_CLASS(LogFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
