#pragma once
// One event of a button: an optional callback and an optional sound, fired
// together (the callback first).
#include "engine/sound/GxSound.h"
#include "engine/util/IGxDestroyable.h"
#include "runtime/Function.h"

namespace gx {

class GxButtonEvent : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxButtonEvent, rt::Object)
 public:
  rt::Ref<rt::Function> callback;
  rt::Ref<GxSound> sound;

  void construct(rt::Ref<rt::Function> callback = nullptr, rt::Ref<GxSound> sound = nullptr);
  void fire();
  void destroy() override;
};

}  // namespace gx
