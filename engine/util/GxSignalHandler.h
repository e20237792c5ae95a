#pragma once
// One registration of a listener with a signal. Releasing it clears the
// listener, which is how a queued removal later finds nothing.
#include "engine/util/IGxSignal.h"

namespace gx {

class GxSignalHandler : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxSignalHandler, rt::Object)
 public:
  GxListener listener;
  bool dispatchOnce = false;  // removed right after its first call

  void construct(GxListener l = nullptr, bool once = false) {
    listener = std::move(l);
    dispatchOnce = once;
  }
  void destroy() override { listener = nullptr; }
};

}  // namespace gx
