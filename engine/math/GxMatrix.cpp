/*
 * Registers the matrix's rotations and coordinate transforms for use by name.
 */
#include "engine/math/GxMatrix.h"

namespace gx {

// The constructor defaults form the identity matrix, so a matrix made without arguments leaves
// points unchanged.
GX_DEFINE_CLASS(GxMatrix, "gx.math.GxMatrix") {
  c.method("rotateWithTrig", &GxMatrix::rotateWithTrig)
      .method("rotateBy180", &GxMatrix::rotateBy180)
      .method("rotateByPositive90", &GxMatrix::rotateByPositive90)
      .method("rotateByNegative90", &GxMatrix::rotateByNegative90)
      .method("transformX", &GxMatrix::transformX)
      .method("transformY", &GxMatrix::transformY)
      .constructor<double, double, double, double, double, double>({1.0, 0.0, 0.0, 1.0, 0.0, 0.0});
}

}  // namespace gx
