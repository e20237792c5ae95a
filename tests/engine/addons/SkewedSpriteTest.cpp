// The skewed sprite's drawing matrix, read as the camera gets it.
#include <array>

#include "TransitionFixture.h"
#include "engine/addons/display/GxSkewedSprite.h"
#include "runtime/Reflect.h"
#include "tests/engine/addons/access/GxSkewedSpriteAccess.h"

namespace {

using gx::GxSkewedSprite;
using gxtest::SkewedSpriteAccess;
using Matrix6 = std::array<double, 6>;

class Skewed : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start(320, 240);
  }
  static rt::Ref<GxSkewedSprite> square() {
    auto s = rt::New<GxSkewedSprite>();
    s->makeGraphic(16, 16);
    return s;
  }
  static Matrix6 drawn(GxSkewedSprite& s) {
    s.draw();
    const gx::GxMatrix& m = SkewedSpriteAccess::_matrix(s);
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
  }
  static void expectMatrix(const Matrix6& got, const Matrix6& want) {
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "entry " << i;
  }
  // Where the matrix takes a point given relative to the origin (the frame's
  // placement and the final shift taken off).
  static std::array<double, 2> mapped(const Matrix6& m, double x, double y) {
    return {m[0] * x + m[2] * y, m[1] * x + m[3] * y};
  }
};

TEST_F(Skewed, NoSkewDrawsAsAPlainSprite) {
  auto s = square();
  s->setPosition(30, 40);
  s->origin->set(8, 8);
  s->scale->set(2, 1);
  // A plain sprite: frame placement, -origin, scale, + screen point + origin.
  expectMatrix(drawn(*s), {2, 0, 0, 1, -16 + 30 + 8, -8 + 40 + 8});
  EXPECT_FALSE(rt::callMethod(rt::Value(s), "isSimpleRender", {}).asBool());
  s->destroy();
}

TEST_F(Skewed, SkewAnglesShearAboutTheOriginAfterTheRotation) {
  auto s = square();
  s->origin->set(0, 0);
  s->skew->set(45, 0);
  auto p = mapped(drawn(*s), 0, 10);
  EXPECT_NEAR(p[0], 10, 1e-12);
  EXPECT_NEAR(p[1], 10, 1e-12);
  s->skew->set(0, 45);
  p = mapped(drawn(*s), 10, 0);
  EXPECT_NEAR(p[0], 10, 1e-12);
  EXPECT_NEAR(p[1], 10, 1e-12);

  // Rotation first, then the shear in screen axes: (1, 0) turns to (0, 1),
  // which the shear moves to (1, 1).
  s->skew->set(45, 0);
  s->set_angle(90);
  p = mapped(drawn(*s), 1, 0);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);

  // The caller's identity matrix replaces angle and skew.
  s->matrixExposed = true;
  expectMatrix(drawn(*s), {1, 0, 0, 1, 0, 0});
  s->matrixExposed = false;

  // Pre-rotated frames take no rotation from angle, only the skew.
  s->bakedRotationAngle = 10;
  p = mapped(drawn(*s), 0, 10);
  EXPECT_NEAR(p[0], 10, 1e-12);
  EXPECT_NEAR(p[1], 10, 1e-12);
  s->destroy();
}

TEST_F(Skewed, PixelPerfectFloorsTheScreenPoint) {
  auto s = square();
  s->setPosition(10.7, 20.2);
  s->origin->set(0.5, 0.5);
  s->set_pixelPerfectRender(true);
  // -origin, then the floored (10.7 + 0.5, 20.2 + 0.5): a shift by (11, 20).
  expectMatrix(drawn(*s), {1, 0, 0, 1, -0.5 + 11, -0.5 + 20});
  s->destroy();
}

TEST_F(Skewed, ADrawAfterDestroyDoesNothing) {
  auto s = square();
  s->skew->set(30, 10);
  s->destroy();
  EXPECT_FALSE(s->skew);
  s->draw();  // harmless
}

}  // namespace
