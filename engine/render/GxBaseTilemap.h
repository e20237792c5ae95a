#pragma once
// The tilemap base: an object of kind 3 that does its own per-tile work when
// the collision separation or the touching flags meet it. Nothing in the
// program creates a tilemap; the base only states the hand-off.
#include "engine/render/GxObject.h"
#include "runtime/Value.h"

namespace gx {

class GxBaseTilemap : public GxObject {
  GX_CLASS(GxBaseTilemap, GxObject)
 public:
  // Calls callback (two objects, giving bool) for object against each
  // overlapping tile; flipCallbackParams: the tilemap was the second object
  // of the pair. The base raises "overlapsWithCallback must be implemented".
  virtual bool overlapsWithCallback(const rt::Ref<GxObject>& object, const rt::Value& callback,
                                    bool flipCallbackParams = false, const rt::Ref<GxPoint>& position = nullptr);

 protected:
  void initVars() override;
};

}  // namespace gx
