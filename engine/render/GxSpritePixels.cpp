// The sprite's operations on pixels, done on the processor instead of
// through a camera's quads: painting the current frame into framePixels,
// stamping one sprite into another's graphic, colour replacement, the pixel
// test under a point, loading a bitmap as the graphic, and pre-rotated
// sheets. The normal draw path never needs them; game and engine code ask.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {
constexpr const char* kNoGraphicsToStamp = "Cannot stamp to or from a GxSprite with no graphics.";
}  // namespace

// ---- Frame pixels ------------------------------------------------------------------

GxSprite::Bitmap GxSprite::updateFramePixels() {
  if (!_frame || !dirty) return framePixels;
  if (GxG::renderTile && _frameGraphic) {
    dirty = false;
    return framePixels;
  }
  // The frame graphic of an earlier paint owns framePixels, and dropping it
  // (a new frame) disposed them: paint into a fresh bitmap, not a dead one.
  if (framePixels && framePixels->disposed()) framePixels = nullptr;
  makePixelScratch();
  const bool fx = checkFlipX(), fy = checkFlipY();
  if (!fx && !fy && _frame->type == GxFrameKind::NORMAL)
    framePixels = _frame->paint(framePixels, _flashPointZero, false, true);
  else
    framePixels = _frame->paintRotatedAndFlipped(framePixels, _flashPointZero, GxFrameTurn::NONE, fx, fy, false, true);
  if (framePixels && useColorTransform) framePixels->colorTransform(_flashRect, colorTransform);
  if (GxG::renderTile && useFramePixels && framePixels) {
    if (_frameGraphic) _frameGraphic->destroy();
    _frameGraphic = GxGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
    rt::Ref<GxImageFrame> image = _frameGraphic ? _frameGraphic->get_imageFrame() : nullptr;
    // The camera then draws the painted pixels.
    if (image && image->get_frame()) {
      rt::Ref<GxFrame> painted = image->get_frame();
      if (_frameCopy == frame || _frameCopy == painted) _frameCopy = nullptr;
      _frameCopy = painted->copyTo(_frameCopy);
      _frame = _frameCopy.get();
    }
  }
  dirty = false;
  return framePixels;
}

// The engine renders in tile mode only; the blit-mode branches are not built.
void GxSprite::calcFrame(bool always) {
  checkEmptyFrame();
  if (GxG::renderTile && !always) return;
  updateFramePixels();
}

void GxSprite::drawFrame(bool) {
  dirty = true;
  calcFrame(true);
}

bool GxSprite::set_useFramePixels(bool value) {
  if (value == useFramePixels) return value;
  useFramePixels = value;
  // Re-applying the frame drops the graphic over the old paint.
  set_frame(frame);
  if (value) updateFramePixels();
  return value;
}

// ---- Stamping ----------------------------------------------------------------------

void GxSprite::stamp(const rt::Ref<GxSprite>& source, int32_t x0, int32_t y0) {
  source->drawFrame();
  if (!graphic || !source->graphic || !graphic->bitmap) throw rt::Error(kNoGraphicsToStamp);
  Bitmap brush = source->framePixels;
  if (!brush) return;  // the source's frame could not be painted
  const double fx = frame && frame->frame ? frame->frame->x : 0;
  const double fy = frame && frame->frame ? frame->frame->y : 0;
  // The straight copy is chosen by this sprite's settings, as it always was;
  // the matrix is built from the source's.
  if (isSimpleRenderBlit()) {
    makePixelScratch();
    _flashRect2->setTo(0, 0, brush->get_width(), brush->get_height());
    _flashPoint->setTo(x0 + fx, y0 + fy);
    graphic->bitmap->copyPixels(brush, _flashRect2, _flashPoint, nullptr, nullptr, true);
    _flashRect2->setTo(0, 0, graphic->width, graphic->height);
    return;
  }
  _matrix->identity();
  _matrix->translate(-source->origin->x, -source->origin->y);
  _matrix->scale(source->scale->x, source->scale->y);
  if (source->angle != 0) _matrix->rotate(source->angle * M_PI / 180);
  _matrix->translate(x0 + fx + source->origin->x, y0 + fy + source->origin->y);
  graphic->bitmap->draw(brush, _matrix, nullptr, source->blend.value_or(platform::BlendMode::NORMAL), nullptr,
                        source->antialiasing);
}

// ---- Pixels --------------------------------------------------------------------------

GxSprite::Bitmap GxSprite::get_pixels() const { return graphic ? graphic->bitmap : nullptr; }

GxSprite::Bitmap GxSprite::set_pixels(const Bitmap& pixels) {
  if (!pixels) return pixels;
  BitmapFrontEnd& cache = *GxG::bitmap;
  Key key = cache.findKeyForBitmap(pixels);
  rt::Ref<GxGraphic> g = key ? cache.get(key) : cache.add(rt::Value(pixels), false, cache.getUniqueKey());
  if (!g) return pixels;
  set_graphic(g);
  set_frames(g->get_imageFrame());
  return pixels;
}

rt::Value GxSprite::replaceColor(GxColor color0, GxColor newColor, bool fetchPositions) {
  if (!graphic || !graphic->bitmap) return rt::Value();
  rt::Ref<rt::Array> result = GxBitmapDataUtil::replaceColor(graphic->bitmap, color0, newColor, fetchPositions);
  if (!result) return rt::Value();
  dirty = true;
  return rt::Value(result);
}

bool GxSprite::pixelsOverlapPoint(const rt::Ref<GxPoint>& point, int32_t mask, rt::Ref<GxCamera> camera) {
  if (!point) return false;
  if (!camera) camera = GxG::camera;
  getScreenPosition(_point, camera)->subtract(offset->x, offset->y);
  makePixelScratch();
  _flashPoint->setTo(point->x - camera->scroll->x - _point->x, point->y - camera->scroll->y - _point->y);
  point->putWeak();
  const double lx = _flashPoint->x, ly = _flashPoint->y;
  // The far edges pass this test, as they always have.
  if (lx < 0 || lx > frameWidth || ly < 0 || ly > frameHeight) return false;
  updateFramePixels();
  // A read past the painted bitmap (the far edges) is transparent.
  const uint32_t pixel = framePixels ? uint32_t(framePixels->getPixel32(rt::toInt32(lx), rt::toInt32(ly))) : 0;
  return (pixel >> 24) * alpha >= mask;
}

// ---- Pre-rotated graphics ------------------------------------------------------------

rt::Ref<GxTileFrames> GxSprite::tileFramesOf(GxGraphic* g, int32_t tileWidth, int32_t tileHeight) {
  rt::Ref<GxPoint> tileSize = GxPoint::get(tileWidth, tileHeight);
  rt::Ref<GxTileFrames> tiles = GxTileFrames::fromGraphic(g, tileSize);
  // A collection found again on the graphic leaves the size point with us.
  if (!tiles || tiles->tileSize != tileSize) tileSize->put();
  return tiles;
}

GxSprite* GxSprite::loadRotatedGraphic(const rt::Value& source, int32_t rotations, int32_t frameIndex,
                                       bool smooth, bool pad, Key key) {
  rt::Ref<GxGraphic> g = GxG::bitmap->add(source, false, std::move(key));
  if (!g || !g->bitmap) return this;
  // As the sheet builder counts them; none would leave the angle-to-frame
  // pick dividing by zero.
  rotations = std::max(rotations, 1);
  Bitmap image = g->bitmap;
  std::string sheetKey = g->key.value_or("");
  if (frameIndex >= 0) {
    // A single row of square frames, as tall as the image.
    const int32_t size = image->get_height();
    const int32_t count = size > 0 ? image->get_width() / size : 0;
    if (count <= 0) return this;  // narrower than tall: no square to pick
    if (frameIndex >= count) frameIndex %= count;
    sheetKey += ":" + std::to_string(frameIndex);
    Bitmap square = rt::New<platform::BitmapData>(size, size, true, 0);
    makePixelScratch();
    _flashRect->setTo(double(frameIndex) * size, 0, size, size);
    square->copyPixels(image, _flashRect, _flashPointZero);
    image = square;
  }
  sheetKey += ":" + std::to_string(rotations) + ":" + (pad ? "true" : "false");
  rt::Ref<GxGraphic> sheet = GxG::bitmap->get(sheetKey);
  if (!sheet) {
    Bitmap rotated = GxBitmapDataUtil::generateRotations(image, rotations, smooth, pad);
    sheet = GxGraphic::fromBitmapData(rotated, false, sheetKey);
    if (!sheet) return this;
  }
  int32_t cell = std::max(image->get_width(), image->get_height());
  if (pad) cell = rt::toInt32(cell * 1.5);
  set_frames(tileFramesOf(sheet.get(), cell, cell));
  if (pad) {
    set_width(image->get_width());
    set_height(image->get_height());
    centerOffsets();
  }
  bakedRotationAngle = 360.0 / rotations;
  animation->createPrerotated();
  return this;
}

GxSprite* GxSprite::loadRotatedFrame(const rt::Ref<GxFrame>& source, int32_t rotations, bool smooth, bool pad) {
  if (!source || !source->parent) return this;
  std::string key = source->parent->key.value_or("") + ":";
  key += source->name ? *source->name : (source->frame ? source->frame->toString() : std::string());
  rt::Ref<GxGraphic> g = GxG::bitmap->get(key);
  if (!g) g = GxGraphic::fromBitmapData(source->paint(), false, key);
  if (!g) return this;
  return loadRotatedGraphic(rt::Value(g), rotations, -1, smooth, pad);
}

}  // namespace gx
