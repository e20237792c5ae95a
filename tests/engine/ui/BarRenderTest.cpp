// A bar drawn through a real GL context (Xvfb + Mesa's software GL) and read
// back: the filled colour left of the value, the empty colour right of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "engine/ui/Boot.h"
#include "engine/ui/GxBar.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/Renderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/platform/gpu/Fixtures.h"

namespace {

constexpr int kSize = 256;

class BarRender : public gxtest::RenderTest {
 protected:
  // One context serves the whole suite: the first setup makes it and the suite's teardown deletes
  // and nulls it, so a later setup would create a new one.
  static inline gputest::GlContext* context = nullptr;
  std::unique_ptr<platform::gpu::GlBackend> backend;
  std::unique_ptr<platform::gpu::Renderer> renderer;

  static void SetUpTestSuite() {
    if (!context) context = new gputest::GlContext(kSize);
  }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
  }
  void SetUp() override {
    if (!context->gl) GTEST_SKIP() << "no GL 3.3 core context (run under xvfb-run)";
    RenderTest::SetUp();
    gx::bootUi();
    backend = std::make_unique<platform::gpu::GlBackend>();
    renderer = std::make_unique<platform::gpu::Renderer>(*backend);
  }
  void TearDown() override {
    // This also runs after a skipped setup. The backend is still null then and the base setup
    // never ran, so the base teardown must not run either.
    if (!backend) return;
    // The renderer was built on a reference to the backend, so it goes first.
    renderer.reset();
    backend.reset();
    RenderTest::TearDown();
  }
  // The order matters: old queue and canvas are emptied, black is laid down, the bar queues its
  // items, and the camera turns them into the draw list that the renderer then replays.
  void show(gx::GxCamera& c, gx::GxBar& bar) {
    c.clearDrawStack();
    c.canvasGraphics()->clear();
    c.fill(gx::GxColor(0x000000), false, 1.0);
    bar.draw();
    c.render();
    c.drawFX();
    renderer->beginFrame(kSize, kSize, 0);
    renderer->pushObject({});
    renderer->drawList(c.canvasGraphics()->drawList());
    renderer->popObject();
    renderer->endFrame();
  }
  uint32_t rgb(int x, int y) { return backend->readPixels(x, y, 1, 1, kSize)[0] & 0xFFFFFFu; }
};

TEST_F(BarRender, HalfFullBarShowsBothColours) {
  auto camera = mainCamera(kSize, kSize);
  // The bar covers x 20 to 219 and y 30 to 49. Half of 200 pixels is 100, so the fill ends at
  // column 119.
  auto bar = rt::New<gx::GxBar>(20, 30, gx::GxBarFillDirection::LEFT_TO_RIGHT, 200, 20);
  bar->createFilledBar(int32_t(0xFFFF0000u), int32_t(0xFF0000FFu));
  bar->set_value(50);
  show(*camera, *bar);
  EXPECT_EQ(rgb(25, 40), 0x0000FFu);   // filled, left
  EXPECT_EQ(rgb(115, 40), 0x0000FFu);  // the last filled column
  EXPECT_EQ(rgb(125, 40), 0xFF0000u);  // empty, right
  EXPECT_EQ(rgb(215, 40), 0xFF0000u);
  EXPECT_EQ(rgb(10, 40), 0x000000u);   // outside the bar
}

}  // namespace
