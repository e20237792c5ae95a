#pragma once
// Record types of the replay package; nothing records or plays back input
// with them yet.
#include "runtime/ClassBuilder.h"

namespace gx {

class CodeValuePair : public rt::Object {
  GX_CLASS(CodeValuePair, rt::Object)
 public:
  int32_t code = 0;
  int32_t value = 0;
  void construct(int32_t c = 0, int32_t v = 0) {
    code = c;
    value = v;
  }
};

class MouseRecord : public rt::Object {
  GX_CLASS(MouseRecord, rt::Object)
 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;
  void construct(int32_t x0 = 0, int32_t y0 = 0, int32_t b = 0, int32_t w = 0) {
    x = x0;
    y = y0;
    button = b;
    wheel = w;
  }
};

}  // namespace gx
