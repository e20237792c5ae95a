/*
 * Asks each geometry class for its class object, which registers it; the results themselves are
 * not needed.
 */
#include "platform/geom/Boot.h"

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

void bootGeom() {
  (void)Point::staticClass();
  (void)Rectangle::staticClass();
  (void)Matrix::staticClass();
  (void)ColorTransform::staticClass();
}

}  // namespace platform
