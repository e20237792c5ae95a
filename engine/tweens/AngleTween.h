#pragma once
// Turns a sprite: the angle goes from the start to the end angle along the
// tween's progress; the sprite receives it wrapped to (-360, 360).
#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTween.h"

namespace gx {

class AngleTween : public GxTween {
  GX_CLASS(AngleTween, GxTween)
 public:

  double angle = 0;  // not wrapped
  rt::Ref<GxSprite> sprite;
  double _start = 0;
  double _range = 0;

  rt::Ref<AngleTween> tween(double fromAngle, double toAngle, double duration, rt::Ref<GxSprite> sprite = nullptr);
  void update(double elapsed) override;
  void destroy() override;
  bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
};

}  // namespace gx
