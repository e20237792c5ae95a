#pragma once
// How the logical screen (GxG.width x GxG.height) is fitted into the window:
// the size of the game's area, the scale factors and the game object's
// position. The base mode stretches the game over the whole window.
#include "engine/math/GxPoint.h"
#include "engine/util/GxHorizontalAlign.h"
#include "engine/util/GxVerticalAlign.h"

namespace gx {

class BaseScaleMode : public rt::Object {
  GX_CLASS(BaseScaleMode, rt::Object)
 public:

  rt::Ref<GxPoint> deviceSize;  // the window size last measured
  rt::Ref<GxPoint> gameSize;    // the game's area in the window
  rt::Ref<GxPoint> scale;       // gameSize / (logical size x initial zoom)
  rt::Ref<GxPoint> offset;      // the game object's position in the window
  GxHorizontalAlign horizontalAlign = GxHorizontalAlign::CENTER;
  GxVerticalAlign verticalAlign = GxVerticalAlign::CENTER;

  void construct();

  // Puts the logical size back to the initial one, then measures.
  void onMeasure(int32_t width, int32_t height);
  virtual void updateGameSize(int32_t width, int32_t height);
  void updateDeviceSize(int32_t width, int32_t height);
  void updateScaleOffset();
  void updateOffsetX();
  void updateOffsetY();
  void updateGamePosition();
  GxHorizontalAlign set_horizontalAlign(GxHorizontalAlign align);
  GxVerticalAlign set_verticalAlign(GxVerticalAlign align);
};

}  // namespace gx
