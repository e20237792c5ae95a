/*
 * Draws a single frame once for each camera that is visible and exists, through one _matrix that
 * is rebuilt from identity every time so that no scale carries over to the next camera.
 */
#include "engine/render/GxBGSprite.h"

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/GxCamera.h"

namespace gx {

void GxBGSprite::construct() {
  GxSprite::construct(0, 0);
  makeGraphic(1, 1, GxColor::WHITE, true, GxG::bitmap->getUniqueKey("bg_graphic_"));
  scrollFactor->set(0, 0);
}

void GxBGSprite::draw() {
  rt::Ref<rt::Array> list = get_cameras();
  if (!list || !frame) return;
  std::vector<rt::Value> scratch;
  const std::vector<rt::Value>& items = list->walk(scratch);
  for (size_t i = 0; i < items.size(); ++i) {
    rt::Ref<GxCamera> camera(items[i].as<GxCamera>());
    if (!camera || !camera->visible || !camera->exists) continue;
    _matrix->identity();
    // The graphic is 1 x 1, so the scale is the size itself: a 640 x 480 view needs 640 and 480.
    _matrix->scale(camera->viewWidth, camera->viewHeight);
    camera->drawPixels(frame, nullptr, *_matrix, colorTransform, std::nullopt, false, nullptr);
  }
}

GX_DEFINE_CLASS(GxBGSprite, "gx.system.GxBGSprite") {
  c.method("draw", &GxBGSprite::draw).constructor<>();
}

}  // namespace gx
