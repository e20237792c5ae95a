/*
 * Drives the application through its headless backend, where events are queued by hand and buffer
 * swaps, titles and alerts can be read back. Two tests leave that path: one has SDL fail to open a
 * window, the other throws through the guarded runner to reach the fatal message box. Those two
 * change process-wide settings, the video driver variable and the fatal handler, and reset them at
 * their end so that later tests are not affected.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/app/MessageBox.h"
#include "runtime/Error.h"
#include "runtime/Fatal.h"
#include "runtime/Reflect.h"

using namespace platform;

TEST(Application, QuitRunsTheExitListenersInOrderAndExecReturnsZero) {
  auto app = Application::createHeadless();
  app->createWindow(WindowAttributes{});
  std::vector<std::string> log;
  app->addExitListener(rt::fn([&](rt::Args) {
    log.push_back("flush saves");
    return rt::Value();
  }));
  app->addExitListener(rt::fn([&](rt::Args args) {
    log.push_back("shut down presence " + rt::arg(args, 0).toString());
    return rt::Value();
  }));
  app->runFrames(2);
  app->headless()->queueSimple(OsEvent::Type::Quit);
  // Queued before exec starts, so it waits right behind the quit in the same queue.
  app->headless()->queueSimple(OsEvent::Type::FocusLost);  // after the quit: never delivered
  bool focusSeen = false;
  app->get_window()->addFocusListener(rt::fn([&](rt::Args) {
    focusSeen = true;
    return rt::Value();
  }));
  EXPECT_EQ(app->exec(), 0);
  // The listener is handed the exit code, 0 for a quit that came as an event.
  EXPECT_EQ(log, (std::vector<std::string>{"flush saves", "shut down presence 0"}));
  EXPECT_FALSE(focusSeen);
  EXPECT_FALSE(app->runFrame());
}

TEST(Application, QuitFromCodeEndsTheLoopWithItsCode) {
  auto app = Application::createHeadless();
  app->createWindow(WindowAttributes{});
  int frames = 0;
  app->setRenderHook([&] {
    if (++frames == 3) app->quit(7);
  });
  EXPECT_EQ(app->exec(), 7);
  EXPECT_EQ(frames, 3);
  // The frame that calls quit is still finished, so its swap counts too.
  EXPECT_EQ(app->headless()->swaps(), 3);
}

TEST(Application, WindowAnswersFromTheBackend) {
  auto app = Application::createHeadless();
  WindowAttributes a;
  a.title = "VSMarlo";
  a.x = 10, a.y = 20;
  auto window = app->createWindow(a);
  EXPECT_EQ(window->get_width(), 1280);
  EXPECT_EQ(window->get_height(), 720);
  EXPECT_EQ(window->context->type, "opengl");
  window->set_x(30);
  window->set_y(40);
  EXPECT_EQ(window->get_x(), 30);
  EXPECT_EQ(window->get_y(), 40);
  window->set_title("other");
  EXPECT_EQ(app->headless()->title(), "other");
  app->headless()->setDisplayMode({2560, 1440, 0});
  auto mode = window->get_displayMode();
  EXPECT_EQ(mode->width, 2560);
  EXPECT_EQ(mode->refreshRate, 0);
  window->alert("hello", "title");
  ASSERT_EQ(app->headless()->alerts().size(), 1u);
  EXPECT_EQ(app->headless()->alerts()[0].second, "hello");
  // A window that outlives its application answers zeros.
  app = nullptr;
  // The window does not keep the application alive, so its getters must cope without a backend,
  // and resize has to do nothing.
  EXPECT_EQ(window->get_width(), 0);
  window->resize(10, 10);
}

TEST(Application, SdlFailureRaisesTheRuntimeErrorWithSdlsText) {
  // Must be set before the window is created, which is where the failure is expected; creating the
  // application still succeeds.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  auto app = Application::createSdl();
  try {
    app->createWindow(WindowAttributes{});
    ADD_FAILURE() << "the window opened";
  } catch (const rt::Error& e) {
    std::string text = e.what();
    EXPECT_EQ(text, "cannot open a window: no-such-driver not available");
  }
  unsetenv("SDL_VIDEODRIVER");
}

TEST(Application, FatalErrorsGoToTheMessageBoxCaptionedError) {
  std::string caption, text;
  installFatalMessageBox([&](const std::string& c, const std::string& t) {
    caption = c, text = t;
    return false;  // as without a display: stderr already has the text
  });
  EXPECT_EQ(rt::runGuarded([]() -> int { throw rt::Error("broken chart"); }), -1);
  EXPECT_EQ(caption, "Error");
  EXPECT_EQ(text, "broken chart");
  // The handler holds references to caption and text, so it has to be removed before they go out
  // of scope.
  rt::setFatalHandler(nullptr);
}
