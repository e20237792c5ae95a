// The stage's renderer in a real window (Xvfb + Mesa): the camera tree of
// the engine, rotated, drawn through the render hook's GL backend.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "tests/platform/gpu/Fixtures.h"

using namespace platform;
using namespace platform::gpu;

TEST(StageWindow, RotatedCameraWithSpriteBackgroundAndFlash) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  gputest::pinGlDriver();
  bootGeom();
  bootShader();
  bootBitmap();
  bootApp();
  bootDisplay();
  auto app = Application::createSdl(std::make_shared<ManualClock>());
  WindowAttributes a;
  a.width = 128, a.height = 128;
  app->createWindow(a);
  auto stage = Lib::start(app);
  auto renderer = installStageRenderer(*app, *stage);
  ASSERT_NE(dynamic_cast<GlBackend*>(&renderer->backend()), nullptr);

  auto cam = gputest::buildCamera(64, 64, 45);
  cam.flashSprite->x = cam.flashSprite->y = 64;  // a camera at (32, 32)
  Lib::get_current()->addChild(cam.flashSprite);
  gputest::drawCamera(cam, 64, 64);
  app->runFrames(2);
  // Read what the hook draws (before a swap).
  renderer->render(*stage, stage->get_stageWidth(), stage->get_stageHeight());
  auto& gl = static_cast<GlBackend&>(renderer->backend());
  auto px = [&](int x, int y) { return gl.readPixels(x, y, 1, 1, stage->get_stageHeight())[0]; };
  auto near = [](uint32_t c, int r, int g, int b) {
    return std::abs(int((c >> 16) & 255) - r) <= 1 && std::abs(int((c >> 8) & 255) - g) <= 1 &&
           std::abs(int(c & 255) - b) <= 1;
  };
  // Blue background under a white flash at 0.25: (64, 64, 255 * 0.75 + 64).
  EXPECT_TRUE(near(px(64, 64), 64, 64, 255)) << std::hex << px(64, 64);
  // The sprite's canvas position (10..18, 10..18) from the view's top-left,
  // rotated 45 degrees about the centre: its centre (14, 14) is 18 px from
  // the view centre along the diagonal, which the turn puts straight above.
  const int sx = 64, sy = 64 - int(18 * 1.41421356 + 0.5);
  // White at alpha 0.5 over blue, then the flash: 0.75 * (128, 128, 255) + 64.
  EXPECT_TRUE(near(px(sx, sy), 160, 160, 255)) << std::hex << px(sx, sy);
  // Outside the rotated view: the clear colour.
  EXPECT_TRUE(near(px(2, 2), 0, 0, 0)) << std::hex << px(2, 2);
  EXPECT_TRUE(near(px(64 - 30, 64 - 30), 0, 0, 0));
  app->setRenderHook(nullptr);
  renderer.reset();
  Lib::reset();
}
