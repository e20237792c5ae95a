#pragma once
// The debugger front end (GxG.debugger). No debugger overlay exists; what
// the engine reads of it is the number of decimal places of debug texts.
#include "runtime/ClassBuilder.h"

namespace gx {

class DebuggerFrontEnd : public rt::Object {
  GX_CLASS(DebuggerFrontEnd, rt::Object)
 public:
  int32_t precision = 3;
  void construct() {
    rt::Object::construct();
    precision = 3;
  }
};

}  // namespace gx
