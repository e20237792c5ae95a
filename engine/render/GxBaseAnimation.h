#pragma once
// The common base of a sprite's animations: the controller that owns it, the
// name it is kept under and the frame position it shows now. Writing curIndex
// is how every animation changes the sprite's frame: the base hands the value
// to the controller's frameIndex only while it is the controller's current
// animation, so an animation that is not current just keeps its position.
#include <optional>
#include <string>

#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxAnimationController;

class GxBaseAnimation : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxBaseAnimation, rt::Object)
 public:

  GxAnimationController* parent = nullptr;  // not owned: the controller owns its animations
  std::optional<std::string> name;
  int32_t curIndex = 0;

  void construct(GxAnimationController* parent, std::optional<std::string> name);

  virtual int32_t set_curIndex(int32_t value);
  // Unusable afterwards: no parent, no name.
  void destroy() override;
  virtual void update(double elapsed);
  // A copy for another controller; the base has nothing to copy (null).
  virtual rt::Ref<GxBaseAnimation> clone(GxAnimationController* parent);
};

}  // namespace gx
