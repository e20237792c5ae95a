// The gamepad manager over scripted controllers: models from names, pads at
// start-up, removal, the re-add that keeps a plugged-in controller's pad,
// the questions over all pads, focus loss, and pads kept past their end.
#include <gtest/gtest.h>

#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "runtime/Function.h"
#include "tests/engine/input/GamepadFixture.h"
#include "tests/engine/input/access/GxGamepadManagerAccess.h"

namespace gxtest {
namespace {

using gx::GxGamepadManager;
using gx::GxGamepadModel;
using M = GxGamepadModel;

class GamepadManager : public GamepadTest {
 protected:
  // A second manager made now, as the engine makes its own at start-up.
  rt::Ref<GxGamepadManager> fresh() {
    made.push_back(rt::New<GxGamepadManager>());
    return made.back();
  }
  void TearDown() override {
    // These managers hear of devices as long as they live, so they go before the base fixture is
    // torn down. One test destroys its manager itself, so destroy must bear a second call.
    for (auto& m : made) m->destroy();
    made.clear();
    GamepadTest::TearDown();
  }
  // Counts a signal's dispatches and keeps the pads it carried.
  rt::Ref<rt::Function> keeper(std::vector<rt::Ref<gx::GxGamepad>>& kept) {
    // Captures the vector by reference, so it must outlive each dispatch. The references stored in
    // it keep a pad alive after its manager has dropped it.
    return rt::fn([&kept](rt::Args a) {
      kept.emplace_back(a[0].as<gx::GxGamepad>());
      return rt::Value();
    });
  }
  // Only queues and delivers the event; the tests follow it with the manager's update() before
  // they read pressed or justPressed.
  void press(int32_t device, int32_t button, bool down = true) {
    os().queueControllerButton(device, button, down);
    pump();
  }
  std::vector<rt::Ref<GxGamepadManager>> made;
};

TEST_F(GamepadManager, ModelsFromDeviceNames) {
  struct Case {
    std::optional<std::string> name;
    M model;
  };
  // A name that fits two models shows that the order of the tests matters: "ps4 pad by OUYA" is
  // OUYA, not PS4. An empty or null name gives UNKNOWN.
  for (const Case& c : {Case{"Sony PS4 pad", M::PS4}, Case{"XInput Controller #1", M::XINPUT},
                        Case{"Logitech Dual Action", M::LOGITECH}, Case{"Mayflash WiiMote PC Adapter", M::MAYFLASH_WII_REMOTE},
                        Case{"Nintendo Switch Pro Controller", M::SWITCH_PRO}, Case{"Joy-Con (R)", M::SWITCH_JOYCON_RIGHT},
                        Case{"Joy-Con (L)", M::SWITCH_JOYCON_LEFT}, Case{"Joy-Con L+R", M::SWITCH_PRO},
                        Case{"MFi pad", M::MFI}, Case{"ps4 pad by OUYA", M::OUYA},
                        Case{"Xbox 360 Wireless Controller", M::PS4}, Case{"Xbox 360 Controller", M::XINPUT},
                        Case{"Xbox One Controller", M::UNKNOWN}, Case{"Nintendo RVL-CNT-01-TR", M::WII_REMOTE},
                        Case{"", M::UNKNOWN}, Case{std::nullopt, M::UNKNOWN}})
    EXPECT_EQ(GxGamepadManager::getModelFromDeviceName(c.name), c.model) << c.name.value_or("(null)");

  // A pad named after its maker keeps the model and reads the kit's layout.
  plug("Logitech Dual Action");
  auto pad = pads().lastActive;
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->model, M::LOGITECH);
  EXPECT_TRUE(dynamic_cast<gx::XInputMapping*>(pad->mapping.get()));
  EXPECT_EQ(pad->get_name(), "Logitech Dual Action");
}

TEST_F(GamepadManager, StartUpThenTheMiddleDeviceGoes) {
  plug("one");
  const int32_t middle = plug("two");
  plug("three");
  // Made after the three plugs, so it has to find the devices already present instead of hearing
  // of each connection.
  auto m = fresh();
  ASSERT_EQ(GamepadManagerAccess::_gamepads(*m).size(), 3u);
  EXPECT_EQ(m->get_numActiveGamepads(), 3);
  EXPECT_EQ(m->firstActive, GamepadManagerAccess::_gamepads(*m)[0]);
  EXPECT_EQ(m->lastActive, GamepadManagerAccess::_gamepads(*m)[2]);
  EXPECT_EQ(GamepadManagerAccess::_gamepads(*m)[1]->get_name(), "two");
  EXPECT_EQ(GamepadManagerAccess::_gamepads(*m)[1]->id, 1);

  std::vector<rt::Ref<gx::GxGamepad>> gone;
  m->deviceDisconnected->add(keeper(gone));
  auto second = GamepadManagerAccess::_gamepads(*m)[1];
  unplug(middle);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0], second);
  EXPECT_FALSE(second->connected);
  // The removed pad leaves an empty slot and the array keeps its length. Closing the gap would put
  // the third pad at index 1, and getByID(2) would no longer find it.
  EXPECT_EQ(GamepadManagerAccess::_gamepads(*m).size(), 3u);
  EXPECT_FALSE(GamepadManagerAccess::_gamepads(*m)[1]);
  EXPECT_FALSE(GamepadManagerAccess::_activeGamepads(*m)[1]);
  EXPECT_FALSE(m->getByID(1));
  EXPECT_EQ(m->getByID(2), GamepadManagerAccess::_gamepads(*m)[2]);
  // 3 is one past the last slot and -1 one before the first; both must give null rather than read
  // outside the array.
  EXPECT_FALSE(m->getByID(3));
  EXPECT_FALSE(m->getByID(-1));
  EXPECT_EQ(m->get_numActiveGamepads(), 2);
  EXPECT_EQ(m->firstActive, GamepadManagerAccess::_gamepads(*m)[0]);
  EXPECT_EQ(m->lastActive, GamepadManagerAccess::_gamepads(*m)[2]);
}

TEST_F(GamepadManager, ANewDeviceNeverTakesThePadOfOneStillPluggedIn) {
  plug("one");
  const int32_t middle = plug("two");
  const int32_t last = plug("three");
  auto third = GamepadManagerAccess::_gamepads(pads())[2];
  unplug(middle);
  std::vector<rt::Ref<gx::GxGamepad>> connected;
  pads().deviceConnected->add(keeper(connected));
  plug("four");
  ASSERT_EQ(connected.size(), 1u);
  auto fourth = connected[0];
  EXPECT_NE(fourth, third);
  EXPECT_EQ(fourth->id, 1);  // the first free slot
  EXPECT_EQ(GamepadManagerAccess::_gamepads(pads())[1], fourth);
  EXPECT_EQ(GamepadManagerAccess::_activeGamepads(pads())[1], fourth);  // the free active slot again
  // lastActive follows the newest connection, not the highest slot: this pad sits in slot 1 while
  // the third pad is in slot 2.
  EXPECT_EQ(pads().lastActive, fourth);
  EXPECT_EQ(fourth->get_name(), "four");
  EXPECT_EQ(third->get_name(), "three");

  // Had the new pad taken over the third controller, this press would show on the fourth pad
  // instead of the third.
  press(last, 0);
  pads().update();
  EXPECT_TRUE(third->justPressed->get_A());
  EXPECT_FALSE(fourth->pressed->get_A());
}

TEST_F(GamepadManager, QuestionsOverAllPads) {
  // The second device is addressed below as first + 1, so the two plugs must stay next to each
  // other.
  const int32_t first = plug("one");
  plug("two");
  press(first, 0);
  pads().update();
  EXPECT_TRUE(pads().anyHasState(ID::NONE, S::PRESSED));  // the second pad holds nothing
  EXPECT_TRUE(pads().anyHasState(ID::A, S::PRESSED));
  EXPECT_TRUE(pads().anyJustPressed(ID::A));
  EXPECT_FALSE(pads().anyPressed(ID::B));
  EXPECT_TRUE(pads().anyHasState(ID::ANY, S::JUST_PRESSED));
  // Active here means holding an input now, so the idle second pad is left out, whereas
  // get_numActiveGamepads counts idle connected pads too.
  EXPECT_EQ(pads().getFirstActiveGamepadID(), 0);
  // The ids are appended to the list passed in: the 7, which is no pad's id, stays in front.
  EXPECT_EQ(pads().getActiveGamepadIDs(std::vector<int32_t>{7}), (std::vector<int32_t>{7, 0}));
  EXPECT_EQ(pads().getActiveGamepads().size(), 1u);

  // The global dead zone holds for every pad until it is cleared.
  os().queueControllerAxis(first + 1, 0, 13107);  // 0.4
  pump();
  pads().update();
  auto second = GamepadManagerAccess::_gamepads(pads())[1];
  // 13107 / 32767 is about 0.400006, hence the tolerance.
  EXPECT_NEAR(second->getXAxis(ID::LEFT_ANALOG_STICK), 0.4, 1e-4);
  EXPECT_NEAR(pads().anyMovedXAxis(gx::XInputID::LEFT_ANALOG_STICK), 0.4, 1e-4);
  pads().globalDeadZone = 0.5;
  // The pad stores 0.1 but reports the global 0.5 ahead of it. The stored value is not lost: it
  // shows again once the global one is reset.
  second->set_deadZone(0.1);
  EXPECT_EQ(second->get_deadZone(), 0.5);
  EXPECT_EQ(GamepadManagerAccess::_gamepads(pads())[0]->get_deadZone(), 0.5);
  // 0.4 lies inside a dead zone of 0.5. No update has run since the zone changed, so it is applied
  // when the axis is read.
  EXPECT_EQ(second->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  EXPECT_EQ(pads().anyMovedXAxis(gx::XInputID::LEFT_ANALOG_STICK), 0);
  pads().globalDeadZone.reset();
  EXPECT_EQ(second->get_deadZone(), 0.1);
}

TEST_F(GamepadManager, FocusLossReleasesWithoutAJustReleased) {
  const int32_t d = plug("one");
  press(d, 1);
  pads().update();
  auto pad = pads().lastActive;
  EXPECT_TRUE(pad->pressed->get_B());
  pads().onFocus();
  EXPECT_TRUE(pad->pressed->get_B());
  // Gaining focus left the held button alone; losing it moves B to released without passing
  // through justReleased, so code waiting for a release does not fire.
  pads().onFocusLost();
  EXPECT_TRUE(pad->released->get_B());
  EXPECT_FALSE(pad->justReleased->get_B());
}

TEST_F(GamepadManager, PadsKeptByListenersOutliveUnplugAndDestroy) {
  std::vector<rt::Ref<gx::GxGamepad>> kept;
  auto m = fresh();
  m->deviceConnected->add(keeper(kept));
  const int32_t a = plug("one");
  plug("two");
  ASSERT_EQ(kept.size(), 2u);
  unplug(a);
  EXPECT_FALSE(kept[0]->connected);
  EXPECT_EQ(kept[0]->get_name(), "one");
  EXPECT_FALSE(kept[0]->pressed->get_ANY());
  // Unlike an unplug, which leaves an empty slot, destroy empties the array and also disconnects
  // the pad still plugged in.
  m->destroy();
  EXPECT_TRUE(GamepadManagerAccess::_gamepads(*m).empty());
  EXPECT_FALSE(m->lastActive);
  EXPECT_FALSE(kept[1]->connected);
  EXPECT_EQ(kept[1]->get_deadZone(), 0.15);  // no manager any more
  // The destroyed manager hears of no device now.
  plug("three");
  EXPECT_TRUE(GamepadManagerAccess::_gamepads(*m).empty());
  EXPECT_EQ(kept.size(), 2u);
}

// The real loop: controller events arrive with a frame, the game's update
// step updates GxG.gamepads before the state runs.
TEST_F(GamepadManager, TheFrameLoopDrivesGxGGamepads) {
  os().addController("XInput Controller");
  // There is no pump() here: the frame itself must deliver the connection.
  app->runFrame();
  ASSERT_TRUE(pads().lastActive);
  os().queueControllerButton(0, 6, true);  // START: control 12
  // A frame need not hold an update step, so up to five are run, stopping as soon as START reads
  // pressed.
  for (int i = 0; i < 5 && !pads().lastActive->pressed->get_START(); ++i) app->runFrame();
  EXPECT_TRUE(pads().lastActive->pressed->get_START());
}

}  // namespace
}  // namespace gxtest
