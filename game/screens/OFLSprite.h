#pragma once
// An engine sprite whose bitmap is a rendering of a display-list sprite:
// drawn once at construction and in each of the first two frame updates,
// each drawing over the last; later changes of the source are not shown.
#include "engine/render/GxSprite.h"
#include "platform/display/Sprite.h"

namespace game {

class OFLSprite : public gx::GxSprite {
  GX_CLASS(OFLSprite, gx::GxSprite)
 public:
  void construct(double x, double y, int32_t width, int32_t height, rt::Ref<platform::Sprite> Sprite);
  // No motion and no animation: only the first two redraws.
  void update(double elapsed) override;
  void updateDisplay();

 private:
  rt::Ref<platform::Sprite> flSprite;
  int32_t _frameCount = 0;
};

}  // namespace game
