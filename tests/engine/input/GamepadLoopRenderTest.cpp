// SDL's virtual game controller through the real loop (a window under Xvfb):
// a button press reaches GxG.gamepads' last active pad as justPressed in one
// update step, and a digital action bound to the button as the game's
// controls bind it; unplugging the controller takes the pad away.
#include <SDL.h>

#include <cstdlib>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "platform/app/Application.h"
#include "tests/engine/core/GameFixture.h"

using gx::GxG;

namespace gxtest {

// Counts the steps in which the last active pad reads A just pressed, and
// the frames in which an action bound to A on pad 0 is triggered.
class PadState : public gx::GxState {
  GX_CLASS(PadState, gx::GxState)
 public:
  static int32_t seen;
  static int32_t actionSeen;
  void construct() { gx::GxState::construct(); }
  void create() override {
    GxG::autoPause = false;  // other windows on the display take the focus
    accept = rt::New<gx::GxActionDigital>("accept");
    accept->addGamepad(gx::GxGamepadInputID::A, gx::GxInputStatus::JUST_PRESSED, 0);
  }
  void update(double elapsed) override {
    gx::GxState::update(elapsed);
    const auto& pad = GxG::gamepads->lastActive;
    if (pad && pad->justPressed->get_A()) ++seen;
    // Steps of one frame share the action's cached answer: count frames.
    if (accept->check() && GxG::game->ticks != lastTicks) ++actionSeen, lastTicks = GxG::game->ticks;
  }
  rt::Ref<gx::GxActionDigital> accept;
  int32_t lastTicks = -1;
};
int32_t PadState::seen = 0;
int32_t PadState::actionSeen = 0;
GX_DEFINE_CLASS(PadState, "test.PadState") {}

namespace {

class GamepadLoop : public GameTest {
 protected:
  rt::Ref<platform::Application> openApplication() override {
    auto a = platform::Application::createSdl(std::make_shared<platform::ManualClock>());
    platform::WindowAttributes w;
    w.width = 320, w.height = 240;
    a->createWindow(w);
    return a;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    // Tests share one X display and run side by side: another test's window
    // can hold the keyboard focus, and SDL drops joystick input of a program
    // in the background unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    GameTest::SetUp();
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (app) GameTest::TearDown();
  }
  void detach() {
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
  }
  SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadLoop, AVirtualControllerDrivesTheLastActivePad) {
  PadState::seen = 0;
  PadState::actionSeen = 0;
  game = rt::New<gx::GxGame>(320, 240, rt::classValueOf<PadState>(), 1.0, 60, 60, true, false);
  platform::Lib::get_current()->addChild(game);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  joystick = SDL_JoystickOpen(index);
  app->runFrames(3);
  ASSERT_TRUE(GxG::gamepads->lastActive);
  EXPECT_EQ(GxG::gamepads->get_numActiveGamepads(), 1);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  app->runFrames(6);
  EXPECT_EQ(PadState::seen, 1);
  EXPECT_EQ(PadState::actionSeen, 1);
  EXPECT_TRUE(GxG::gamepads->lastActive->pressed->get_A());

  auto pad = GxG::gamepads->lastActive;
  detach();
  app->runFrames(2);
  EXPECT_FALSE(GxG::gamepads->lastActive);
  EXPECT_FALSE(pad->connected);
}

}  // namespace
}  // namespace gxtest
