#include "tests/app/screens/ScreenInk.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/graphics/GxGraphic.h"
#include "engine/math/GxMatrix.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"

namespace screentest {

void Box::add(const Box& o) {
  left = std::min(left, o.left);
  top = std::min(top, o.top);
  right = std::max(right, o.right);
  bottom = std::max(bottom, o.bottom);
}

std::string Box::str() const {
  std::ostringstream s;
  s << "(" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
  return s.str();
}

namespace {

// The box grown to hold b (b itself when there was none).
void include(std::optional<Box>& box, const Box& b) {
  if (box)
    box->add(b);
  else
    box = b;
}

// Alpha above 1/8: the faint fringe of an antialiased edge is no ink.
constexpr uint32_t INK_ALPHA = 32;

// The opaque part of the frame's stored pixels, in the frame's own
// coordinates (x0, y0 inclusive, x1, y1 exclusive).
std::optional<Box> storedInk(const gx::GxFrame& frame) {
  if (!frame.parent || !frame.parent->bitmap || !frame.frame) return std::nullopt;
  const platform::BitmapData& bitmap = *frame.parent->bitmap;
  if (!bitmap.hasPixels()) return std::nullopt;
  const int32_t fx = int32_t(frame.frame->x), fy = int32_t(frame.frame->y);
  const int32_t w = int32_t(frame.frame->width), h = int32_t(frame.frame->height);
  std::optional<Box> ink;
  for (int32_t y = std::max(0, fy); y < std::min(bitmap.get_height(), fy + h); ++y)
    for (int32_t x = std::max(0, fx); x < std::min(bitmap.get_width(), fx + w); ++x) {
      if ((uint32_t(bitmap.getPixel32(x, y)) >> 24) <= INK_ALPHA) continue;
      include(ink, Box{double(x - fx), double(y - fy), double(x - fx + 1), double(y - fy + 1)});
    }
  return ink;
}

bool flippedX(gx::GxSprite& s) {
  bool flip = s.flipX != (s.frame && s.frame->flipX);
  rt::Ref<gx::GxAnimation> a = s.animation ? s.animation->get_curAnim() : nullptr;
  return a ? flip != a->flipX : flip;
}
bool flippedY(gx::GxSprite& s) {
  bool flip = s.flipY != (s.frame && s.frame->flipY);
  rt::Ref<gx::GxAnimation> a = s.animation ? s.animation->get_curAnim() : nullptr;
  return a ? flip != a->flipY : flip;
}

// A box of the frame's stored pixels placed as the camera shows the sprite.
Box placedStored(gx::GxSprite& sprite, gx::GxCamera& camera, const Box& stored) {
  // The sprite's draw: frame to untrimmed image, about the origin, scaled
  // and turned, at its screen position less its offset.
  rt::Ref<gx::GxMatrix> m = rt::New<gx::GxMatrix>();
  if (sprite.frame) sprite.frame->prepareMatrix(m.get(), 0, flippedX(sprite), flippedY(sprite));
  m->translate(-sprite.origin->x, -sprite.origin->y);
  m->scale(sprite.scale->x, sprite.scale->y);
  if (sprite.angle != 0) {
    const double a = sprite.angle * M_PI / 180;
    m->rotateWithTrig(std::cos(a), std::sin(a));
  }
  rt::Ref<gx::GxPoint> at = sprite.getScreenPosition(nullptr, rt::Ref<gx::GxCamera>(&camera));
  m->translate(at->x - sprite.offset->x + sprite.origin->x, at->y - sprite.offset->y + sprite.origin->y);
  at->put();
  // The camera's view: zoomed about its middle (against the zoom it was made
  // with, which maps the game onto the window), at its place in the game.
  const double halfW = camera.width / 2.0, halfH = camera.height / 2.0;
  const double zoom = camera.zoom / camera.initialZoom;
  std::optional<Box> out;
  for (double u : {stored.left, stored.right})
    for (double v : {stored.top, stored.bottom}) {
      const double x = camera.x + halfW + (m->transformX(u, v) - halfW) * zoom;
      const double y = camera.y + halfH + (m->transformY(u, v) - halfH) * zoom;
      include(out, Box{x, y, x, y});
    }
  return *out;
}

}  // namespace

std::vector<gx::GxCamera*> camerasOf(gx::GxSprite& sprite) {
  std::vector<gx::GxCamera*> out;
  if (rt::Ref<rt::Array> list = sprite.get_cameras())
    for (const rt::Value& v : list->items)
      if (auto* camera = v.as<gx::GxCamera>(); camera && camera->visible && camera->exists) out.push_back(camera);
  return out;
}

std::optional<Box> inkBox(gx::GxSprite& sprite) {
  const std::vector<gx::GxCamera*> cameras = camerasOf(sprite);
  if (cameras.empty()) return std::nullopt;
  return inkBox(sprite, *cameras.front());
}

std::optional<Box> inkBox(gx::GxSprite& sprite, gx::GxCamera& camera) {
  if (!sprite.frame) return std::nullopt;
  std::optional<Box> stored = storedInk(*sprite.frame);
  if (!stored) return std::nullopt;
  return placedStored(sprite, camera, *stored);
}

Box placedBox(gx::GxSprite& sprite, gx::GxCamera& camera, const Box& inFrame) {
  // The stored pixels start where the frame's trim (or its bleed) puts them.
  const double dx = sprite.frame ? sprite.frame->offset->x : 0, dy = sprite.frame ? sprite.frame->offset->y : 0;
  return placedStored(sprite, camera, Box{inFrame.left - dx, inFrame.top - dy, inFrame.right - dx, inFrame.bottom - dy});
}

Shape shapeOf(gx::GxSprite& sprite) {
  Shape shape;
  if (!sprite.frame) return shape;
  std::optional<Box> ink = storedInk(*sprite.frame);
  if (!ink) return shape;
  const platform::BitmapData& bitmap = *sprite.frame->parent->bitmap;
  const int32_t fx = int32_t(sprite.frame->frame->x), fy = int32_t(sprite.frame->frame->y);
  const bool mirrorX = flippedX(sprite), mirrorY = flippedY(sprite);
  constexpr int32_t N = Shape::SIZE;
  for (int32_t row = 0; row < N; ++row)
    for (int32_t col = 0; col < N; ++col) {
      const double u = ink->left + (col + 0.5) / N * (ink->right - ink->left);
      const double v = ink->top + (row + 0.5) / N * (ink->bottom - ink->top);
      const uint32_t alpha = uint32_t(bitmap.getPixel32(fx + int32_t(u), fy + int32_t(v))) >> 24;
      shape.cells[size_t((mirrorY ? N - 1 - row : row) * N + (mirrorX ? N - 1 - col : col))] = alpha > 128;
    }
  return shape;
}

double likeness(const Shape& a, const Shape& b) {
  int32_t both = 0, either = 0;
  for (size_t i = 0; i < a.cells.size(); ++i) {
    both += a.cells[i] && b.cells[i];
    either += a.cells[i] || b.cells[i];
  }
  return either ? double(both) / either : 0;
}

}  // namespace screentest
