/*
 * Implements the matrix operations that need trigonometry, a determinant or another matrix, and
 * binds the class under its public name. The operations that change the matrix work out all six
 * new values in locals and store them together through setTo, so no formula reads a half-updated
 * matrix. Point transforms leave the matrix alone and return a new Point.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

#include "runtime/Numbers.h"

namespace platform {

// Turns the result of the existing transformation, so the translation turns too: a matrix with tx
// = 10, ty = 0 rotated by pi/2 ends near tx = 0, ty = 10.
void Matrix::rotate(double radians) {
  double cs = std::cos(radians), sn = std::sin(radians);
  double a1 = a * cs - b * sn, b1 = a * sn + b * cs;
  double c1 = c * cs - d * sn, d1 = c * sn + d * cs;
  double tx1 = tx * cs - ty * sn, ty1 = tx * sn + ty * cs;
  setTo(a1, b1, c1, d1, tx1, ty1);
}

// Locals also make m.concat(m) work, since m's fields are read before any is written. Order
// matters: tx = 3 followed by a scale of 2 gives tx = 6, while the scale followed by that
// translation gives 3.
void Matrix::concat(const rt::Ref<Matrix>& m) {
  if (!m) return;
  double a1 = a * m->a + b * m->c, b1 = a * m->b + b * m->d;
  double c1 = c * m->a + d * m->c, d1 = c * m->b + d * m->d;
  double tx1 = tx * m->a + ty * m->c + m->tx, ty1 = tx * m->b + ty * m->d + m->ty;
  setTo(a1, b1, c1, d1, tx1, ty1);
}

void Matrix::invert() {
  double det = a * d - b * c;
  // A NaN or overflowed determinant takes the same path as zero, because dividing by it would give
  // no usable inverse.
  if (det == 0 || !std::isfinite(det)) {
    setTo(0, 0, 0, 0, -tx, -ty);
    return;
  }
  double a1 = d / det, b1 = -b / det, c1 = -c / det, d1 = a / det;
  // Uses the inverted a1..d1, so it must follow them. With a = 2, d = 4, tx = 6, ty = 8 the
  // determinant is 8 and the inverse has a = 0.5, d = 0.25, tx = -3, ty = -2.
  double tx1 = -(a1 * tx + c1 * ty), ty1 = -(b1 * tx + d1 * ty);
  setTo(a1, b1, c1, d1, tx1, ty1);
}

// Equals identity, rotate, scale, then translate: sx multiplies a and c, sy multiplies b and d.
// The previous contents are discarded.
void Matrix::createBox(double sx, double sy, double rotation, double tx0, double ty0) {
  double cs = std::cos(rotation), sn = std::sin(rotation);
  setTo(cs * sx, sn * sy, -sn * sx, cs * sy, tx0, ty0);
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx0, double ty0) {
  double cs = std::cos(rotation), sn = std::sin(rotation);
  // 1638.4 is the full gradient span, twice 819.2. For width 200 at rotation 0, x = 819.2 scales
  // to 100, and the centre offset of 100 puts the ends at 0 and 200.
  double sx = width / 1638.4, sy = height / 1638.4;
  setTo(cs * sx, sn * sy, -sn * sx, cs * sy, tx0 + width / 2, ty0 + height / 2);
}

rt::Ref<Point> Matrix::transformPoint(const rt::Ref<Point>& p) const {
  return rt::New<Point>(transformX(p->x, p->y), transformY(p->x, p->y));
}

// Leaves out tx and ty, so it suits directions and distances: with a = 2 and tx = 10, (3, 0)
// becomes (6, 0), not (16, 0).
rt::Ref<Point> Matrix::deltaTransformPoint(const rt::Ref<Point>& p) const {
  return rt::New<Point>(a * p->x + c * p->y, b * p->x + d * p->y);
}

std::string Matrix::toString() const {
  auto n = rt::numberToString;
  return "(a=" + n(a) + ", b=" + n(b) + ", c=" + n(c) + ", d=" + n(d) + ", tx=" + n(tx) + ", ty=" + n(ty) + ")";
}

// The constructor defaults at the end repeat those of construct in the header, so the two lists
// must change together.
GX_DEFINE_CLASS(Matrix, "stagekit.geom.Matrix") {
  c.field("a", &Matrix::a)
      .field("b", &Matrix::b)
      .field("c", &Matrix::c)
      .field("d", &Matrix::d)
      .field("tx", &Matrix::tx)
      .field("ty", &Matrix::ty)
      .method("setTo", &Matrix::setTo)
      .method("copyFrom", &Matrix::copyFrom)
      .method("clone", &Matrix::clone)
      .method("identity", &Matrix::identity)
      .method("translate", &Matrix::translate)
      .method("scale", &Matrix::scale)
      .method("rotate", &Matrix::rotate)
      .method("concat", &Matrix::concat)
      .method("invert", &Matrix::invert)
      .method("createBox", &Matrix::createBox)
      .method("createGradientBox", &Matrix::createGradientBox)
      .method("transformPoint", &Matrix::transformPoint)
      .method("deltaTransformPoint", &Matrix::deltaTransformPoint)
      .constructor<double, double, double, double, double, double>({1.0, 0.0, 0.0, 1.0, 0.0, 0.0});
}

}  // namespace platform
