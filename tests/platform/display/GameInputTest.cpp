// The kit's controller list over the headless backend's scripted devices:
// list order, the removal order, the replay to a new listener, the control
// layout and scaling, and a disabled device's values.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "platform/display/GameInput.h"

namespace gxtest {
namespace {

using platform::GameInput;
using platform::GameInputDevice;
using platform::GameInputEvent;

class GameInputTest : public StageTest {
 protected:
  GameInput& pads() { return *GameInput::kit(); }
  // The kit's list outlives the test: its listeners go before the stage does.
  void TearDown() override {
    for (auto& [type, fn] : listeners_) pads().removeEventListener(type, fn);
    StageTest::TearDown();
  }
  void listen(const char* type, rt::Ref<rt::Function> fn) {
    listeners_.emplace_back(type, fn);
    pads().addEventListener(type, fn);
  }
  // Delivers what the backend queued, as a frame does.
  void pump() { app->runFrame(); }
  rt::Ref<rt::Function> recorder(std::vector<rt::Ref<GameInputDevice>>& seen, std::vector<int32_t>* counts = nullptr) {
    return rt::fn([this, &seen, counts](rt::Args a) {
      seen.push_back(a[0].as<GameInputEvent>()->device);
      if (counts) counts->push_back(pads().get_numDevices());
      return rt::Value();
    });
  }
  std::vector<std::pair<std::string, rt::Ref<rt::Function>>> listeners_;
};

TEST_F(GameInputTest, AppendsDevicesAndClosesUpBeforeTheRemovalIsSent) {
  const int32_t a = os().addController("first");
  os().addController(std::nullopt);
  os().addController("third");
  pump();
  ASSERT_EQ(pads().get_numDevices(), 3);
  EXPECT_EQ(pads().getDeviceAt(0)->name, "first");
  EXPECT_FALSE(pads().getDeviceAt(1)->name.has_value());
  EXPECT_EQ(pads().getDeviceAt(2)->name, "third");
  EXPECT_FALSE(pads().getDeviceAt(3));
  EXPECT_FALSE(pads().getDeviceAt(-1));

  auto middle = pads().getDeviceAt(1);
  std::vector<rt::Ref<GameInputDevice>> removed;
  std::vector<int32_t> countAtRemoval;
  listen(GameInputEvent::DEVICE_REMOVED, recorder(removed, &countAtRemoval));
  os().removeController(a + 1);
  pump();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], middle);
  EXPECT_EQ(countAtRemoval[0], 2);  // already taken out
  EXPECT_EQ(pads().getDeviceAt(1)->name, "third");
  // A device unknown to the list changes nothing when removed.
  os().removeController(99);
  pump();
  EXPECT_EQ(pads().get_numDevices(), 2);
}

TEST_F(GameInputTest, ANewAddedListenerAloneHearsOfTheListedDevices) {
  std::vector<rt::Ref<GameInputDevice>> early, late;
  listen(GameInputEvent::DEVICE_ADDED, recorder(early));
  os().addController("one");
  os().addController("two");
  pump();
  ASSERT_EQ(early.size(), 2u);
  listen(GameInputEvent::DEVICE_ADDED, recorder(late));
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[0]->name, "one");
  EXPECT_EQ(late[1]->name, "two");
  EXPECT_EQ(early.size(), 2u);
}

TEST_F(GameInputTest, TwentyOneControlsScaledFromTheBackendsValues) {
  const int32_t d = os().addController("pad");
  pump();
  auto dev = pads().getDeviceAt(0);
  dev->enabled = true;
  EXPECT_EQ(dev->get_numControls(), 21);
  EXPECT_TRUE(dev->getControlAt(20));
  EXPECT_FALSE(dev->getControlAt(21));
  EXPECT_FALSE(dev->getControlAt(-1));
  EXPECT_EQ(dev->getControlAt(4)->value, 0);  // a trigger at rest reads 0, not -1

  struct Case {
    int32_t axis, raw;
    double value;
  };
  for (const Case& c : {Case{0, -32768, -1.0}, Case{0, 0, 0.0}, Case{0, 32767, 1.0}, Case{1, 32767, 1.0},
                        Case{3, -32768, -1.0}, Case{4, 0, 0.0}, Case{4, 32767, 1.0}, Case{5, -5, 0.0}}) {
    os().queueControllerAxis(d, c.axis, c.raw);
    pump();
    EXPECT_EQ(dev->getControlAt(c.axis)->value, c.value) << c.axis << " at " << c.raw;
  }
  // SDL's button b is control 6 + b; buttons past DPAD_RIGHT are not reported.
  os().queueControllerButton(d, 0, true);
  os().queueControllerButton(d, 14, true);
  os().queueControllerButton(d, 15, true);
  pump();
  EXPECT_EQ(dev->getControlAt(6)->value, 1);
  EXPECT_EQ(dev->getControlAt(20)->value, 1);
  EXPECT_EQ(dev->get_numControls(), 21);
}

TEST_F(GameInputTest, ADisabledDevicesValuesStayAsTheyWere) {
  const int32_t d = os().addController("pad");
  pump();
  auto dev = pads().getDeviceAt(0);
  os().queueControllerButton(d, 1, true);
  pump();
  EXPECT_EQ(dev->getControlAt(7)->value, 0);  // new devices start disabled
  dev->enabled = true;
  os().queueControllerAxis(d, 2, 32767);
  pump();
  EXPECT_EQ(dev->getControlAt(2)->value, 1);
  dev->enabled = false;
  os().queueControllerAxis(d, 2, 0);
  pump();
  EXPECT_EQ(dev->getControlAt(2)->value, 1);
}

TEST_F(GameInputTest, ResettingTheKitRemovesEveryDevice) {
  os().addController("pad");
  pump();
  std::vector<rt::Ref<GameInputDevice>> removed;
  listen(GameInputEvent::DEVICE_REMOVED, recorder(removed));
  platform::Lib::reset();
  EXPECT_EQ(pads().get_numDevices(), 0);
  EXPECT_EQ(removed.size(), 1u);
}

}  // namespace
}  // namespace gxtest
