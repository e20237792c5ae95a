#pragma once
// A sprite drawn sheared: a horizontal and a vertical skew angle (degrees)
// applied about the origin after the scale and the rotation, or, with
// matrixExposed, the caller's whole matrix in place of rotation and skew.
// Everything else is the plain sprite's. The engine renders in tile mode
// only, so every draw builds the matrix; a draw allocates nothing.
#include "engine/render/GxSprite.h"

namespace gx {

class GxSkewedSprite : public GxSprite {
  GX_CLASS(GxSkewedSprite, GxSprite)
 public:
  rt::Ref<GxPoint> skew;  // x: horizontal, y: vertical angle in degrees; no bound
  rt::Ref<platform::Matrix> transformMatrix;
  bool matrixExposed = false;

  void construct(double x = 0, double y = 0, const rt::Value& simpleGraphic = rt::Value());

  void updateSkewMatrix();
  // Nothing after destroy.
  void draw() override;
  void destroy() override;

 protected:
  void drawComplex(GxCamera* camera) override;
  // Tile mode has no copy without a matrix.
  bool isSimpleRender(GxCamera* camera = nullptr) override;

 private:
  rt::Ref<platform::Matrix> _skewMatrix;
};

}  // namespace gx
