#pragma once
// The display kit's matrix with quarter-turn and precomputed-trigonometry
// rotations. Each rotation applies after the matrix's own transformation,
// changes the matrix in place and returns it, so calls chain.
#include "platform/geom/Matrix.h"

namespace gx {

class GxMatrix : public platform::Matrix {
  GX_CLASS(GxMatrix, platform::Matrix)
 public:

  void construct(double a0 = 1, double b0 = 0, double c0 = 0, double d0 = 1, double tx0 = 0, double ty0 = 0) {
    platform::Matrix::construct(a0, b0, c0, d0, tx0, ty0);
  }

  // Followed by a rotation whose cosine and sine the caller already has.
  GxMatrix* rotateWithTrig(double cosine, double sine) {
    setTo(a * cosine - b * sine, a * sine + b * cosine, c * cosine - d * sine, c * sine + d * cosine, tx * cosine - ty * sine,
          tx * sine + ty * cosine);
    return this;
  }
  GxMatrix* rotateBy180() {
    setTo(-a, -b, -c, -d, -tx, -ty);
    return this;
  }
  // A quarter turn clockwise on screen: (1, 0) goes to (0, 1).
  GxMatrix* rotateByPositive90() {
    setTo(-b, a, -d, c, -ty, tx);
    return this;
  }
  // A quarter turn counter-clockwise: (1, 0) goes to (0, -1).
  GxMatrix* rotateByNegative90() {
    setTo(b, -a, d, -c, ty, -tx);
    return this;
  }
  double transformX(double x, double y) const { return x * a + y * c + tx; }
  double transformY(double x, double y) const { return x * b + y * d + ty; }
};

}  // namespace gx
