/*
 * Draws a sprite through one matrix that can shear it about its origin. Once drawing reaches
 * drawComplex, the flipped frame is shifted and scaled, then takes either the caller's
 * transformMatrix or the rotation followed by the shear from updateSkewMatrix. Position, frame and
 * colour state come from the base sprite.
 */
#include "engine/addons/display/GxSkewedSprite.h"

#include <cmath>

#include "engine/render/GxCamera.h"
#include "engine/util/GxDestroyUtil.h"

namespace gx {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

void GxSkewedSprite::construct(double x, double y, const rt::Value& simpleGraphic) {
  _skewMatrix = rt::New<platform::Matrix>();
  matrixExposed = false;
  transformMatrix = rt::New<platform::Matrix>();
  skew = GxPoint::get(0, 0);
  GxSprite::construct(x, y, simpleGraphic);
}

// The tangents go into the off-diagonal cells, so x' = x + c*y and y' = y + b*x. With skew->x at
// 45, c is about 1 and a point 10 below the origin moves 10 to the right.
void GxSkewedSprite::updateSkewMatrix() {
  if (!_skewMatrix || !skew) return;
  _skewMatrix->identity();
  // The tangents only when needed: most sprites are never skewed.
  if (skew->x != 0 || skew->y != 0) {
    _skewMatrix->b = std::tan(skew->y * kPi / 180);
    _skewMatrix->c = std::tan(skew->x * kPi / 180);
  }
}

void GxSkewedSprite::draw() {
  if (!skew) return;  // destroyed
  GxSprite::draw();
}

void GxSkewedSprite::drawComplex(GxCamera* camera) {
  if (!skew || !_frame || !_matrix) return;
  _frame->prepareMatrix(_matrix.get(), GxFrameTurn::NONE, checkFlipX(), checkFlipY());
  // The origin moves to (0, 0) first so that scale, rotation and shear pivot on it; adding it to
  // _point below puts it back.
  _matrix->translate(-origin->x, -origin->y);
  _matrix->scale(scale->x, scale->y);
  if (matrixExposed && transformMatrix) {
    _matrix->concat(transformMatrix);
  } else {
    if (bakedRotationAngle <= 0) {
      updateTrig();
      if (angle != 0) _matrix->rotateWithTrig(_cosAngle, _sinAngle);
    }
    updateSkewMatrix();
    _matrix->concat(_skewMatrix);
  }
  _point->add(origin->x, origin->y);
  // Floored after the origin is added, so the final translation is whole: 10.7 becomes 10, -0.5
  // becomes -1.
  if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
  _matrix->translate(_point->x, _point->y);
  camera->drawPixels(*_frame, framePixels.get(), *_matrix, colorTransform.get(), blend, antialiasing, shader);
}

bool GxSkewedSprite::isSimpleRender(GxCamera*) { return false; }

void GxSkewedSprite::destroy() {
  // A null skew is what draw takes as destroyed.
  skew = GxDestroyUtil::put(skew);
  _skewMatrix = nullptr;
  transformMatrix = nullptr;
  GxSprite::destroy();
}

GX_DEFINE_CLASS(GxSkewedSprite, "gx.addons.display.GxSkewedSprite") {
  using T = GxSkewedSprite;
  rt::Value no;
  c.field("skew", &T::skew)
      .field("transformMatrix", &T::transformMatrix)
      .field("matrixExposed", &T::matrixExposed)
      .field("_skewMatrix", &T::_skewMatrix)
      .method("updateSkewMatrix", &T::updateSkewMatrix)
      .method("drawComplex", &T::drawComplex)
      .method("isSimpleRender", &T::isSimpleRender, {no})
      .method("draw", &T::draw)
      .method("destroy", &T::destroy)
      .constructor<double, double, rt::Value>({0, 0, no});
}

}  // namespace gx
