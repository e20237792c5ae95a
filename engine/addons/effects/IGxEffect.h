#pragma once
// A bitmap effect of an effect sprite's chain: advanced over time, then
// handed a picture, which it replaces with its own. An implementation also
// offers "active" (whether it takes part) and "offset" (a GxPoint, the shift
// it asks for, or null), which the sprite reads by name, so either may be a
// plain field or a property.
#include "engine/util/IGxDestroyable.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

class IGxEffect : public IGxDestroyable {
  GX_INTERFACE(IGxEffect, IGxDestroyable)
 public:
  virtual void update(double elapsed) = 0;
  // Takes the picture (the effect may dispose it) and returns the one to show,
  // which the caller then owns.
  virtual rt::Ref<platform::BitmapData> apply(rt::Ref<platform::BitmapData> bitmap) = 0;
};

}  // namespace gx
