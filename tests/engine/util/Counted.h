#pragma once
// A pooled fixture that counts its destroy calls.
#include "engine/util/IGxDestroyable.h"

namespace fx {

class Counted : public rt::Object, public gx::IGxDestroyable {
  GX_CLASS(Counted, rt::Object)
 public:
  static int32_t made;  // constructor bodies run
  int32_t destroyed = 0;
  void construct() { ++made; }
  void destroy() override { ++destroyed; }
};

}  // namespace fx
