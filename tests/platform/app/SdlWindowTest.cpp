// Runs the SDL backend: under Xvfb with Mesa's software GL in CI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/app/MessageBox.h"
#include "platform/app/SdlBackend.h"
#include "platform/display/Lib.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Multitouch.h"
#include "runtime/Fatal.h"

using namespace platform;

namespace {
// An application's end quits SDL, which unloads the GL driver: pinned, the
// driver stays mapped, so leak reports inside it keep its library's name
// and the suppressions (tests/lsan.supp) match them.
const bool kGlDriverPinned = [] {
  for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  return true;
}();
}  // namespace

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

// A driver that refuses the 3.3 core context (as Mesa does under
// MESA_GL_VERSION_OVERRIDE=3.0) ends the program through the unhandled-error
// path: "Error: ..." on standard error, the box captioned "Error", exit -1.
TEST(SdlWindow, ARefusedContextEndsThroughTheUnhandledErrorPath) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  std::vector<std::pair<std::string, std::string>> boxes;
  installFatalMessageBox([&](const std::string& caption, const std::string& text) {
    boxes.emplace_back(caption, text);
    return true;
  });
  testing::internal::CaptureStderr();
  const int code = rt::runGuarded([] {
    auto refuse = [](SDL_Window*) -> void* {
      SDL_SetError("Could not create GL context: GLXBadFBConfig");
      return nullptr;
    };
    auto app = rt::New<Application>(std::make_unique<SdlBackend>(refuse), std::make_shared<ManualClock>());
    app->createWindow(WindowAttributes{});
    return app->exec();
  });
  const std::string err = testing::internal::GetCapturedStderr();
  rt::setFatalHandler(nullptr);
  const std::string text =
      "cannot open a window: the OpenGL 3.3 core context was refused (Could not create GL context: GLXBadFBConfig)";
  EXPECT_EQ(code, -1);
  // The X and GL libraries may add warnings of their own on a busy display:
  // the program's part is exactly one error line.
  EXPECT_THAT(err, testing::HasSubstr("Error: " + text + "\n"));
  EXPECT_EQ(err.find("Error: "), err.rfind("Error: ")) << err;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Error");
  EXPECT_EQ(boxes[0].second, text);
  // SDL was let go: the next window opens.
  auto again = Application::createSdl(std::make_shared<ManualClock>());
  EXPECT_NO_THROW(again->createWindow(WindowAttributes{}));
}

// A finger pushed into SDL's queue reaches a stage listener as "touchBegin",
// in stage pixels; the touch-to-mouse hints are set as the program needs.
TEST(SdlWindow, AFingerReachesTheStageAsATouch) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  auto app = Application::createSdl(std::make_shared<ManualClock>());
  WindowAttributes a;
  a.width = 400, a.height = 300;
  app->createWindow(a);
  auto stage = Lib::start(app);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "1");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_EQ(Multitouch::get_maxTouchPoints(), SDL_GetNumTouchDevices() > 0 ? Multitouch::kMaxTouchPoints : 0);

  std::vector<std::string> got;
  auto record = rt::fn([&](rt::Args args) {
    auto* e = rt::arg(args, 0).as<TouchEvent>();
    got.push_back(e->type + " " + std::to_string(e->touchPointID) + " " + std::to_string(e->stageX) + "," +
                  std::to_string(e->stageY));
    return rt::Value();
  });
  stage->addEventListener(TouchEvent::TOUCH_BEGIN, record);
  stage->addEventListener(TouchEvent::TOUCH_END, record);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 42;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  e.type = SDL_FINGERUP;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  app->runFrame();
  EXPECT_EQ(got, (std::vector<std::string>{"touchBegin 1 100.000000,150.000000", "touchEnd 1 100.000000,150.000000"}));
  Lib::reset();
}
