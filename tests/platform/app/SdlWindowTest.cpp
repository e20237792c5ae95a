// Runs the SDL backend: under Xvfb with Mesa's software GL in CI.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/display/Lib.h"

using namespace platform;

TEST(SdlWindow, OpensA33CoreContextRunsFramesAndResizes) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  auto clock = std::make_shared<ManualClock>();  // fixed test clock: frames do not wait
  auto app = Application::createSdl(clock);
  WindowAttributes a;
  a.title = "render test";
  auto window = app->createWindow(a);
  auto stage = Lib::start(app);

  EXPECT_EQ(window->get_width(), 1280);
  EXPECT_EQ(window->get_height(), 720);
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 720);
  EXPECT_EQ(stage->window->context->type, "opengl");
  EXPECT_GE(window->context->major * 10 + window->context->minor, 33) << window->context->version;
  EXPECT_TRUE(window->context->core);

  int drawn = 0;
  app->setRenderHook([&] {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++drawn;
  });
  app->runFrames(10);
  EXPECT_EQ(drawn, 10);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(Lib::getTimer(), int32_t(10 * 1000.0 / 60));

  int resized = 0, w = 0, h = 0;
  stage->addEventListener(Event::RESIZE, rt::fn([&](rt::Args) {
    ++resized;
    w = stage->get_stageWidth(), h = stage->get_stageHeight();
    return rt::Value();
  }));
  window->resize(800, 600);
  for (int i = 0; i < 300 && !resized; ++i) {
    app->runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the X server answers asynchronously
  }
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  Lib::reset();
}
