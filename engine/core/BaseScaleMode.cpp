/*
 * Turns a window size into the game's area, its scale factors and its position. onMeasure runs the
 * steps in an order that matters, since the scale needs the game size and the offsets need both
 * the game and the device size. A derived mode changes the fit by overriding updateGameSize, the
 * one virtual step. Changing an alignment later repeats just that axis's offset and the
 * positioning.
 */
#include "engine/core/BaseScaleMode.h"

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "platform/display/DisplayObject.h"

namespace gx {

void BaseScaleMode::construct() {
  rt::Object::construct();
  deviceSize = GxPoint::get();
  gameSize = GxPoint::get();
  scale = GxPoint::get();
  offset = GxPoint::get();
  horizontalAlign = GxHorizontalAlign::CENTER;
  verticalAlign = GxVerticalAlign::CENTER;
}

// The logical size is reset before updateGameSize, so an override that changes it starts from the
// initial size at each measure instead of building on the last one.
void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
  GxG::width = GxG::initialWidth;
  GxG::height = GxG::initialHeight;
  updateGameSize(width, height);
  updateDeviceSize(width, height);
  updateScaleOffset();
  updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

// For a 1280 x 720 area, a logical size of 640 x 480 and an initial zoom of 1, the scale is 2
// across and 1.5 down.
void BaseScaleMode::updateScaleOffset() {
  scale->set_x(gameSize->x / (GxG::width * GxG::initialZoom));
  scale->set_y(gameSize->y / (GxG::height * GxG::initialZoom));
  updateOffsetX();
  updateOffsetY();
}

// Only centring rounds, and it rounds up: an area 960 wide in a window of 1281 leaves 321, and
// half of that, 160.5, becomes 161. An area wider than the window gives a negative offset unless
// the alignment is LEFT.
void BaseScaleMode::updateOffsetX() {
  switch (horizontalAlign) {
    case GxHorizontalAlign::LEFT: offset->set_x(0); break;
    case GxHorizontalAlign::CENTER: offset->set_x(rt::ceilToInt((deviceSize->x - gameSize->x) * 0.5)); break;
    case GxHorizontalAlign::RIGHT: offset->set_x(deviceSize->x - gameSize->x); break;
  }
}

void BaseScaleMode::updateOffsetY() {
  switch (verticalAlign) {
    case GxVerticalAlign::TOP: offset->set_y(0); break;
    case GxVerticalAlign::CENTER: offset->set_y(rt::ceilToInt((deviceSize->y - gameSize->y) * 0.5)); break;
    case GxVerticalAlign::BOTTOM: offset->set_y(deviceSize->y - gameSize->y); break;
  }
}

// Before the game object exists the offset is kept but moves nothing, so this has to be called
// again once there is a game.
void BaseScaleMode::updateGamePosition() {
  if (!GxG::game) return;
  GxG::game->x = offset->x;
  GxG::game->y = offset->y;
}

// Before construct has made the points, offset is null and the alignment is just stored. The scale
// does not depend on alignment, so it is left alone.
GxHorizontalAlign BaseScaleMode::set_horizontalAlign(GxHorizontalAlign align) {
  horizontalAlign = align;
  if (offset) {
    updateOffsetX();
    updateGamePosition();
  }
  return align;
}

GxVerticalAlign BaseScaleMode::set_verticalAlign(GxVerticalAlign align) {
  verticalAlign = align;
  if (offset) {
    updateOffsetY();
    updateGamePosition();
  }
  return align;
}

// The alignments are registered with their setters, so assigning one through reflection also moves
// the game; the four points are registered without one.
GX_DEFINE_CLASS(BaseScaleMode, "gx.system.scaleModes.BaseScaleMode") {
  c.field("deviceSize", &BaseScaleMode::deviceSize)
      .field("gameSize", &BaseScaleMode::gameSize)
      .field("scale", &BaseScaleMode::scale)
      .field("offset", &BaseScaleMode::offset)
      .field("horizontalAlign", &BaseScaleMode::horizontalAlign, &BaseScaleMode::set_horizontalAlign)
      .field("verticalAlign", &BaseScaleMode::verticalAlign, &BaseScaleMode::set_verticalAlign)
      .method("onMeasure", &BaseScaleMode::onMeasure)
      .method("updateGameSize", &BaseScaleMode::updateGameSize)
      .method("updateDeviceSize", &BaseScaleMode::updateDeviceSize)
      .method("updateScaleOffset", &BaseScaleMode::updateScaleOffset)
      .method("updateOffsetX", &BaseScaleMode::updateOffsetX)
      .method("updateOffsetY", &BaseScaleMode::updateOffsetY)
      .method("updateGamePosition", &BaseScaleMode::updateGamePosition)
      .method("set_horizontalAlign", &BaseScaleMode::set_horizontalAlign)
      .method("set_verticalAlign", &BaseScaleMode::set_verticalAlign);
}

}  // namespace gx
