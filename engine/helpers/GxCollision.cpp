/*
 * Tests sprites for overlapping opaque pixels, tests a point against one sprite, and builds walls
 * along a camera's edges. The sprite test narrows step by step: screen bounds, their intersection,
 * then the alpha bytes of that area in both frames, compared index by index. Its intermediate
 * results live in static scratch objects that each call overwrites, so nothing in them may be
 * relied on from one call to the next. The boot has to run first, because without the scratch
 * points the sprite test answers false.
 */
#include "engine/helpers/GxCollision.h"

#include <cmath>
#include <numbers>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxMath.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/tile/GxTileblock.h"
#include "engine/util/GxBitmapDataPool.h"
#include "platform/bitmap/AlphaRead.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {

// Gives the rotation case's scratch bitmaps back to the pool on every way
// out of the test.
struct PooledScratch {
  // Null unless the rotation case filled them, so an unrotated test returns nothing to the pool.
  rt::Ref<platform::BitmapData> a, b;
  ~PooledScratch() {
    if (a) GxBitmapDataPool::put(a);
    if (b) GxBitmapDataPool::put(b);
  }
};

}  // namespace

rt::Ref<GxPoint> GxCollision::pointA, GxCollision::pointB;
rt::Ref<GxPoint> GxCollision::centerA, GxCollision::centerB;
rt::Ref<GxMatrix> GxCollision::matrixA, GxCollision::matrixB;
rt::Ref<GxMatrix> GxCollision::testMatrix;
rt::Ref<GxRect> GxCollision::boundsA, GxCollision::boundsB;
rt::Ref<GxRect> GxCollision::intersect;
rt::Ref<platform::Rectangle> GxCollision::flashRect;
std::vector<uint8_t> GxCollision::alphaA_, GxCollision::alphaB_;

void GxCollision::bootStatics() {
  // pointA stands for the whole set: once it exists the rest does too, and a repeated call changes
  // nothing. Before both pools exist the call leaves everything null, and a later call can still
  // do the work.
  if (pointA || !GxPoint::_pool || !GxRect::_pool) return;
  pointA = GxPoint::get();
  pointB = GxPoint::get();
  centerA = GxPoint::get();
  centerB = GxPoint::get();
  matrixA = rt::New<GxMatrix>();
  matrixB = rt::New<GxMatrix>();
  testMatrix = rt::New<GxMatrix>();
  boundsA = GxRect::get();
  boundsB = GxRect::get();
  intersect = GxRect::get();
  flashRect = rt::New<platform::Rectangle>();
}

void GxCollision::resetStatics() {
  pointA = pointB = centerA = centerB = nullptr;
  matrixA = matrixB = testMatrix = nullptr;
  boundsA = boundsB = intersect = nullptr;
  flashRect = nullptr;
  // Swapping with an empty vector gives up the storage as well; clear() would keep the capacity.
  std::vector<uint8_t>().swap(alphaA_);
  std::vector<uint8_t>().swap(alphaB_);
}

void GxCollision::screenBounds(const GxSprite& sprite, const GxCamera& camera, bool rotated, GxPoint& point,
                               GxPoint& center, GxRect& bounds) {
  // Only the scroll product is cut to a whole number; position and offset keep their fractions.
  // With scroll 15 and factor 0.5, 7.5 becomes 7.
  point.set(sprite.x - rt::toInt32(camera.scroll->x * sprite.scrollFactor->x) - sprite.offset->x,
            sprite.y - rt::toInt32(camera.scroll->y * sprite.scrollFactor->y) - sprite.offset->y);
  if (!rotated) {
    bounds.set(point.x, point.y, sprite.frameWidth, sprite.frameHeight);
    return;
  }
  center.set(sprite.origin->x, sprite.origin->y);
  // The box is a square centred on the origin, so its size doesn't depend on the angle. Origin (3,
  // 4) gives r = 5; with the point at (100, 50) the centre is (103, 54) and the bounds are (98,
  // 49, 10, 10).
  const double r = std::sqrt(center.x * center.x + center.y * center.y);
  bounds.set(point.x + center.x - r, point.y + center.y - r, 2 * r, 2 * r);
}

GxCollision::Bitmap GxCollision::rotatedFrame(const GxSprite& sprite, const Bitmap& frame, const GxRect& bounds) {
  // The order matters: the origin moves to (0, 0), the frame turns about it, and the origin then
  // moves to the middle of the bounds. With origin (3, 4) and 10 by 10 bounds, frame point (3, 4)
  // lands on (5, 5) at any angle.
  testMatrix->identity();
  testMatrix->translate(-sprite.origin->x, -sprite.origin->y);
  testMatrix->rotate(sprite.angle * std::numbers::pi / 180);
  testMatrix->translate(bounds.width * 0.5, bounds.height * 0.5);
  Bitmap scratch = GxBitmapDataPool::get(rt::floorToInt(bounds.width), rt::floorToInt(bounds.height), true, 0, false);
  scratch->draw(frame, testMatrix, nullptr, platform::BlendMode::NORMAL, nullptr, false);
  return scratch;
}

void GxCollision::readOverlap(const Bitmap& bitmap, const GxMatrix& offset, int32_t width, int32_t height,
                            const platform::PixelRect& within, GxRect& readRect, std::vector<uint8_t>& out) {
  // The matrix holds the negated offset of the overlap inside the bounds, so negating again gives
  // the corner to read from. An overlap starting at x 110 in bounds starting at 100 has tx -10 and
  // is read from column 10.
  readRect.set(rt::toInt32(-offset.tx), rt::toInt32(-offset.ty), width, height);
  flashRect->setTo(readRect.x, readRect.y, readRect.width, readRect.height);
  // Widened before multiplying, so the product isn't formed in 32 bits.
  const size_t count = size_t(width) * size_t(height);
  // The buffer may stay longer than this overlap needs, with older bytes at its end; the scan is
  // therefore given the count and must not use the vector's size.
  if (out.size() < count) out.resize(count);
  platform::PixelRect area{int32_t(readRect.x), int32_t(readRect.y), width, height};
  platform::readAlpha(*bitmap, area, within, std::span<uint8_t>(out.data(), count));
}

// Even pixels first, then odd ones; the first pixel opaque enough in both
// is a hit.
bool GxCollision::scan(size_t count, int32_t tolerance) {
  // Five pixels are visited as 0, 2, 4, 1, 3. A tolerance of 0 or less accepts the first pixel,
  // even one that reads as transparent.
  const uint8_t* a = alphaA_.data();
  const uint8_t* b = alphaB_.data();
  for (size_t start = 0; start < 2; ++start)
    for (size_t k = start; k < count; k += 2)
      if (a[k] >= tolerance && b[k] >= tolerance) return true;
  return false;
}

bool GxCollision::pixelPerfectCheck(const rt::Ref<GxSprite>& contact, const rt::Ref<GxSprite>& target,
                                    int32_t alphaTolerance, rt::Ref<GxCamera> camera) {
  if (!contact || !target || !pointA) return false;
  // One turned sprite sends both through the rotation path, so both bounds and both bitmaps are of
  // the same kind.
  const bool rotated = contact->angle != 0 || target->angle != 0;
  if (!camera) camera = GxG::camera;
  if (!camera || !camera->scroll) return false;
  screenBounds(*contact, *camera, rotated, *pointA, *centerA, *boundsA);
  screenBounds(*target, *camera, rotated, *pointB, *centerB, *boundsB);
  intersect->set(0, 0, 0, 0);
  boundsA->intersection(boundsB, intersect);
  // Sprites that merely touch, or share less than one pixel in either direction, don't collide.
  // Past this point the overlap has at least one pixel to scan.
  if (intersect->width < 1 || intersect->height < 1) return false;

  matrixA->identity();
  matrixA->translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
  matrixB->identity();
  matrixB->translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));

  // Both frames are drawn before framePixels is fetched, so the test sees their current pixels.
  contact->drawFrame();
  target->drawFrame();
  Bitmap testA = contact->framePixels, testB = target->framePixels;
  if (!testA || !testB) return false;
  // A fractional overlap loses its partial last pixel: a width of 2.7 reads 2 columns.
  const int32_t overlapWidth = rt::toInt32(intersect->width), overlapHeight = rt::toInt32(intersect->height);
  platform::PixelRect withinA = testA->bounds(), withinB = testB->bounds();

  // Lives until the function returns, by which time the alpha bytes have been copied out of the
  // pooled bitmaps and scanned.
  PooledScratch scratch;
  if (rotated) {
    // A pooled bitmap may be larger than asked and hold an earlier call's
    // pixels outside the requested area: only that area is read.
    scratch.a = rotatedFrame(*contact, testA, *boundsA);
    // Taken while boundsA still holds the screen bounds; the reads below overwrite it.
    withinA = {0, 0, rt::floorToInt(boundsA->width), rt::floorToInt(boundsA->height)};
    testA = scratch.a;
    scratch.b = rotatedFrame(*target, testB, *boundsB);
    withinB = {0, 0, rt::floorToInt(boundsB->width), rt::floorToInt(boundsB->height)};
    testB = scratch.b;
  }

  // The bounds are reused here as the read rectangles, which is possible only because the
  // matrices, the overlap size and the limits were all worked out beforehand.
  readOverlap(testA, *matrixA, overlapWidth, overlapHeight, withinA, *boundsA, alphaA_);
  readOverlap(testB, *matrixB, overlapWidth, overlapHeight, withinB, *boundsB, alphaB_);
  return scan(size_t(overlapWidth) * size_t(overlapHeight), alphaTolerance);
}

bool GxCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const rt::Ref<GxSprite>& target,
                                         int32_t alphaTolerance) {
  if (!target) return false;
  // The box test comes first, so a point outside it costs no frame drawing.
  if (!GxMath::pointInCoordinates(pointX, pointY, rt::floorToInt(target->x), rt::floorToInt(target->y),
                                  rt::toInt32(target->get_width()), rt::toInt32(target->get_height())))
    return false;
  // Tile rendering (the engine's only mode): the frame is drawn first. The
  // sprite's alpha scales the pixel's; frame pixels painted through the
  // sprite's colour transform already hold it, so it is not applied twice.
  target->drawFrame();
  if (!target->framePixels) return false;
  // The difference is floored, not each position: point 105 on a sprite at 100.5 gives 4.5 and
  // reads column 4.
  const uint32_t pixel = uint32_t(target->framePixels->getPixel32(rt::floorToInt(pointX - target->x),
                                                                  rt::floorToInt(pointY - target->y)));
  const double scale = target->useColorTransform ? 1.0 : target->alpha;
  // The top byte of the pixel is its alpha. A value of 200 on a sprite with alpha 0.5 counts as
  // 100, unless the colour transform is in use, when it stays 200.
  const int32_t alpha = rt::toInt32(double(pixel >> 24) * scale);
  return alpha >= alphaTolerance;
}

rt::Ref<GxGroup> GxCollision::createCameraWall(const rt::Ref<GxCamera>& camera, bool placeOutside, int32_t t,
                                               bool adjustWorldBounds) {
  rt::Ref<GxGroup> walls = rt::New<GxGroup>();
  // Without a camera the caller gets an empty group, not null, and the world bounds stay as they
  // were.
  if (!camera) return walls;
  const double x = camera->x, y = camera->y;
  const int32_t w = camera->width, h = camera->height;
  auto wall = [&](double wx, double wy, int32_t ww, int32_t wh) {
    walls->add(rt::New<GxTileblock>(rt::floorToInt(wx), rt::floorToInt(wy), ww, wh));
  };
  if (placeOutside) {
    wall(x - t, y + t, t, h - 2 * t);
    wall(x + w, y + t, t, h - 2 * t);
    wall(x - t, y - t, w + 2 * t, t);
    wall(x - t, y + h, w + 2 * t, t);
  } else {
    // The top and bottom walls take the corners, so the side walls are shortened by t at each end.
    // For a 320 by 240 view at (0, 0) and t = 10, the left wall is (0, 10, 10, 220) and the top
    // one (0, 0, 320, 10).
    wall(x, y + t, t, h - 2 * t);
    wall(x + w - t, y + t, t, h - 2 * t);
    wall(x, y, w, t);
    wall(x, y + h - t, w, t);
  }
  if (adjustWorldBounds) {
    if (!GxG::worldBounds) GxG::worldBounds = GxRect::get();
    // Grown by t on each side to take in the outer walls: the same view gives (-10, -10, 340,
    // 260). Walls inside the view need just the view itself.
    if (placeOutside) GxG::worldBounds->set(x - t, y - t, w + 2 * t, h + 2 * t);
    else GxG::worldBounds->set(x, y, w, h);
  }
  return walls;
}

GX_DEFINE_CLASS(GxCollision, "gx.util.GxCollision") {
  using C = GxCollision;
  // An empty value fills the place of a parameter that gets no default in the lists below.
  rt::Value no;
  c.staticField("pointA", &C::pointA)
      .staticField("pointB", &C::pointB)
      .staticField("centerA", &C::centerA)
      .staticField("centerB", &C::centerB)
      .staticField("matrixA", &C::matrixA)
      .staticField("matrixB", &C::matrixB)
      .staticField("testMatrix", &C::testMatrix)
      .staticField("boundsA", &C::boundsA)
      .staticField("boundsB", &C::boundsB)
      .staticField("intersect", &C::intersect)
      .staticField("flashRect", &C::flashRect)
      .staticMethod("pixelPerfectCheck", &C::pixelPerfectCheck, {no, no, 1, no})
      .staticMethod("pixelPerfectPointCheck", &C::pixelPerfectPointCheck, {no, no, no, 1})
      .staticMethod("createCameraWall", &C::createCameraWall, {no, true, no, false});
}

}  // namespace gx
