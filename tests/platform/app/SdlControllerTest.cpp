// SDL's own virtual game controller under the dummy video driver: the
// controller events reach the kit's list with SDL's button b as control
// 6 + b, and a removal closes up the list.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/Boot.h"
#include "platform/app/SdlControllers.h"
#include "platform/display/Boot.h"
#include "platform/display/GameInput.h"

namespace {

class SdlControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootApp();
    platform::bootDisplay();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (!controllers.open()) GTEST_SKIP() << "SDL has no game-controller support here: " << SDL_GetError();
    list = rt::New<platform::GameInput>();
  }
  void TearDown() override {
    for (int i = int(attached.size()) - 1; i >= 0; --i) detach(i);
    controllers.close();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // A virtual pad with the kit's six axes and fifteen buttons.
  int attach() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached.push_back(SDL_JoystickOpen(index));
    pump();
    return int(attached.size()) - 1;
  }
  void detach(int which) {
    if (!attached[size_t(which)]) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(attached[size_t(which)]);
    SDL_JoystickClose(attached[size_t(which)]);
    attached[size_t(which)] = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    pump();
  }
  void pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      platform::ControllerEvent c;
      if (controllers.translate(e, c)) list->onControllerEvent(c);
    }
  }

  platform::SdlControllers controllers;
  rt::Ref<platform::GameInput> list;
  std::vector<SDL_Joystick*> attached;
};

TEST_F(SdlControllerTest, AButtonReachesItsControlAndARemovalClosesTheList) {
  const int first = attach();
  attach();
  ASSERT_EQ(list->get_numDevices(), 2);
  auto second = list->getDeviceAt(1);
  second->enabled = true;
  EXPECT_EQ(second->get_numControls(), 21);

  SDL_JoystickSetVirtualButton(attached[1], SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualAxis(attached[1], SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pump();
  EXPECT_EQ(second->getControlAt(6 + SDL_CONTROLLER_BUTTON_B)->value, 1);
  EXPECT_EQ(second->getControlAt(0)->value, 1);
  EXPECT_EQ(list->getDeviceAt(0)->getControlAt(7)->value, 0);  // the other pad is disabled

  detach(first);
  ASSERT_EQ(list->get_numDevices(), 1);
  EXPECT_EQ(list->getDeviceAt(0), second);
}

}  // namespace
