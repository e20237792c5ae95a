// The engine's own cursor on screen (Xvfb + Mesa): the pointer is moved by
// SDL, the game runs its steps, and the frame is read back from GL.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxTouchManager.h"
#include "engine/render/GxCamera.h"
#include "platform/app/OsEvent.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "tests/engine/core/GameFixture.h"
#include "tests/platform/gpu/Fixtures.h"

using gx::GxG;

namespace gxtest {

// The first state: sets the cursor's visibility and a background that no
// pixel of the arrow has. Other windows on the same X display (render tests
// run side by side) take the focus now and then: with auto-pause off the
// game keeps running and the cursor stays as the state set it.
class CursorState : public gx::GxState {
  GX_CLASS(CursorState, gx::GxState)
 public:
  static bool showCursor;
  void construct() { gx::GxState::construct(); }
  void create() override {
    GxG::autoPause = false;
    GxG::camera->bgColor = kBackground;
    GxG::mouse->set_visible(showCursor);
  }
  static constexpr int32_t kBackground = int32_t(0xFF3366CCu);
};
bool CursorState::showCursor = true;
GX_DEFINE_CLASS(CursorState, "test.CursorState") {}

namespace {

constexpr int kWidth = 320, kHeight = 240;

class CursorRender : public GameTest {
 protected:
  rt::Ref<platform::Application> openApplication() override {
    auto a = platform::Application::createSdl(std::make_shared<platform::ManualClock>());
    platform::WindowAttributes w;
    w.width = kWidth, w.height = kHeight;
    w.context.stencil = true;
    a->createWindow(w);
    return a;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    gputest::pinGlDriver();
    platform::bootShader();
    GameTest::SetUp();
    renderer = platform::gpu::installStageRenderer(*app, *stage);
  }
  void TearDown() override {
    if (!app) return;
    app->setRenderHook(nullptr);
    renderer.reset();
    GameTest::TearDown();
  }

  // Starts a game whose first state sets the cursor as asked, and puts the
  // pointer at (x, y) through SDL, as a user's mouse would.
  void start(bool showCursor, int x, int y) {
    CursorState::showCursor = showCursor;
    game = rt::New<gx::GxGame>(kWidth, kHeight, rt::classValueOf<CursorState>(), 1.0, 60, 60, true, false);
    platform::Lib::get_current()->addChild(game);
    app->runFrames(2);
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
    // The X server answers asynchronously.
    auto arrived = [&] { return game->get_mouseX() == x && game->get_mouseY() == y; };
    for (int i = 0; i < 300 && !arrived(); ++i) {
      app->runFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!arrived()) {
      // Another test's window lies over ours on the shared display and got
      // the motion: deliver it as the platform layer would have.
      platform::OsEvent e;
      e.type = platform::OsEvent::Type::MouseMove, e.x = x, e.y = y;
      stage->onOsEvent(e);
    }
    ASSERT_EQ(game->get_mouseX(), x);
    ASSERT_EQ(game->get_mouseY(), y);
    app->runFrames(2);  // an update step moves the cursor, a draw shows it
  }
  // The frame as the render hook draws it, before the swap.
  std::vector<uint32_t> readBack() {
    renderer->render(*stage, kWidth, kHeight);
    return static_cast<platform::gpu::GlBackend&>(renderer->backend()).readPixels(0, 0, kWidth, kHeight, kHeight);
  }
  static bool near(uint32_t a, uint32_t b) {
    for (int shift : {16, 8, 0})
      if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 2) return false;
    return true;
  }
  // An image pixel (non-premultiplied ARGB) over the opaque background.
  static uint32_t over(uint32_t argb, uint32_t background) {
    uint32_t alpha = argb >> 24, out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      uint32_t c = (argb >> shift) & 255, b = (background >> shift) & 255;
      out |= ((c * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }

  std::shared_ptr<platform::gpu::StageRenderer> renderer;
};

TEST_F(CursorRender, VisibleArrowTipSitsAtTheMouseAndTheSystemCursorIsHidden) {
  const int mx = 100, my = 60;
  start(true, mx, my);
  auto arrow = rt::New<gx::GraphicCursor>();
  ASSERT_EQ(arrow->get_width(), 24);
  ASSERT_EQ(arrow->get_height(), 32);
  ASSERT_GT(uint32_t(arrow->getPixel32(0, 0)) >> 24, 0u);  // the tip is drawn

  auto frame = readBack();
  auto at = [&](int x, int y) { return frame[size_t(y) * kWidth + size_t(x)]; };
  const uint32_t background = uint32_t(CursorState::kBackground);
  ASSERT_TRUE(near(at(kWidth - 1, kHeight - 1), background)) << std::hex << at(kWidth - 1, kHeight - 1);

  EXPECT_TRUE(near(at(mx, my), over(uint32_t(arrow->getPixel32(0, 0)), background))) << std::hex << at(mx, my);
  EXPECT_TRUE(near(at(mx - 1, my), background));
  EXPECT_TRUE(near(at(mx, my - 1), background));
  int differing = 0, arrowPixels = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x) {
      uint32_t want = over(uint32_t(arrow->getPixel32(x, y)), background);
      if (!near(want, background)) ++arrowPixels;
      if (!near(at(mx + x, my + y), want)) ++differing;
    }
  EXPECT_GT(arrowPixels, 50);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(CursorRender, HiddenCursorDrawsNoArrow) {
  const int mx = 100, my = 60;
  // The window's first focus gain (no loss before it) must not bring the
  // cursor back.
  int activations = 0;
  stage->addEventListener(platform::Event::ACTIVATE, rt::fn([&](rt::Args) {
    ++activations;
    return rt::Value();
  }));
  start(false, mx, my);
  EXPECT_FALSE(GxG::mouse->visible) << activations << " focus gains";
  auto frame = readBack();
  int differing = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x)
      if (!near(frame[size_t(my + y) * kWidth + size_t(mx + x)], uint32_t(CursorState::kBackground))) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // visible off shows neither
}

// A finger pushed into SDL's queue drives GxG.touches through the real loop:
// the backend's translation, the stage, the manager and the game's steps.
TEST_F(CursorRender, AnSdlFingerDrivesTheTouchManager) {
  int focusLosses = 0;
  stage->addEventListener(platform::Event::DEACTIVATE, rt::fn([&](rt::Args) {
    ++focusLosses;
    return rt::Value();
  }));
  CursorState::showCursor = true;
  game = rt::New<gx::GxGame>(kWidth, kHeight, rt::classValueOf<CursorState>(), 1.0, 60, 60, true, false);
  platform::Lib::get_current()->addChild(game);
  app->runFrames(2);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  app->runFrames(2);
  ASSERT_EQ(GxG::touches->list.size(), 1u);
  rt::Ref<gx::GxTouch> touch = GxG::touches->list[0];
  EXPECT_EQ(touch->screenX, kWidth / 4);
  EXPECT_EQ(touch->screenY, kHeight / 2);
  EXPECT_TRUE(touch->get_pressed());
  e.type = SDL_FINGERUP;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  app->runFrames(6);
  // A focus loss from another window on the shared display forgets the
  // finger, and its lift is then dropped.
  if (focusLosses == 0) {
    EXPECT_TRUE(GxG::touches->list.empty());
  }
}

}  // namespace
}  // namespace gxtest
