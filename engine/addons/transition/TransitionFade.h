#pragma once
// The "fade" effect: one sprite, faded or moved by a property tween. With a
// direction it is a wipe whose leading or trailing edge is a colour-to-
// transparent gradient; with both direction components set it is a diagonal
// wipe cut from the embedded diagonal gradient.
#include <string>

#include "engine/addons/transition/TransitionEffect.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

// The embedded 128 x 128 grey image of the diagonal wipe: white towards the
// upper-left corner, black towards the lower-right one.
class GraphicDiagonalGradient : public platform::BitmapData {
  GX_CLASS(GraphicDiagonalGradient, platform::BitmapData)
 public:
  static const char* const resourceName;
  // The size arguments are ignored: the image gives the size.
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillRGBA = -1);
};

class TransitionFade : public TransitionEffect {
  GX_CLASS(TransitionFade, TransitionEffect)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;

  rt::Ref<GxSprite> back;
  std::string tweenStr;   // "alpha", "x" or "y"
  std::string tweenStr2;  // "y" for a diagonal wipe, else empty
  double tweenValStart = 0;
  double tweenValStart2 = 0;
  double tweenValEnd = 0;
  double tweenValEnd2 = 0;

  void construct(rt::Ref<TransitionData> data);

  void start(int32_t status) override;
  // The property names and values of a run towards status; only the signs
  // of the direction count.
  void setTweenValues(int32_t status, double dirX, double dirY);
  rt::Ref<GxSprite> makeSprite(double dirX, double dirY, const rt::Ref<GxRect>& region);
  // The diagonal wipe's 3W x 3H bitmap over the game size W x H.
  Bitmap getGradient();
  void finishTween(rt::Ref<GxTween> tween);
  void destroy() override;

 private:
  void applyStart(const std::string& name, double value);
  rt::Ref<rt::Function> finishHook_;  // the options' onComplete this effect wrote
};

}  // namespace gx
