// A skewed sprite through the GL back end (Xvfb + Mesa's software GL), read
// back: the sheared square covers a parallelogram.
#include <gtest/gtest.h>

#include <memory>

#include "engine/addons/display/GxSkewedSprite.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/Renderer.h"
#include "tests/engine/render/GlDrawFixture.h"
#include "tests/platform/gpu/Fixtures.h"

namespace {

using namespace platform::gpu;

constexpr int kSize = 64;


class SkewedRender : public gxtest::GlDrawTest {
 protected:
  uint32_t pixel(int x, int y) { return backend->readPixels(x, y, 1, 1, kSize)[0] & 0xFFFFFFu; }
};

TEST_F(SkewedRender, AHorizontalSkewOf45DegreesShearsTheSquare) {
  cameras_.push_back(camera(kSize, kSize));
  gx::GxCamera& c = *cameras_.back();
  c.bgColor = gx::GxColor(int32_t(0xFF000000u));
  auto s = rt::New<gx::GxSkewedSprite>(10.0, 10.0);
  s->makeGraphic(16, 16, gx::GxColor::WHITE, true);
  s->origin->set(0, 0);
  s->skew->set(45, 0);
  auto list = rt::newArray();
  list->items.emplace_back(cameras_.back());
  s->set_cameras(list);

  c.clearDrawStack();
  c.canvasGraphics()->clear();
  c.fill(gx::GxColor(0), false, 1.0);
  s->draw();
  c.render();
  c.drawFX();
  renderer->beginFrame(kSize, kSize, 0);
  renderer->pushObject({});
  renderer->drawList(c.canvasGraphics()->drawList());
  renderer->popObject();
  renderer->endFrame();

  // Row y of the square runs from x = 10 + (y - 10) to x = 26 + (y - 10).
  struct Probe {
    int x, y;
    bool white;
  };
  const Probe probes[] = {
      {12, 11, true},  {24, 11, true},  {27, 11, false}, {20, 24, false}, {25, 24, true}, {37, 24, true},
      {15, 24, false}, {40, 24, false}, {4, 4, false},   {30, 30, false},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(pixel(p.x, p.y), p.white ? 0xFFFFFFu : 0u) << "at " << p.x << ", " << p.y;
  s->destroy();
}

}  // namespace
