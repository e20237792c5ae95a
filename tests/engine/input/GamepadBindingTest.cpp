// Digital actions bound to pad buttons over scripted controllers on
// GxG.gamepads, one update step and one new frame (ticks) at a time: the
// trigger table for every way of choosing the pad, unplugging while held,
// ANY and NONE, and a press that nothing evaluated.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/actions/GxActionDigital.h"
#include "tests/engine/input/GamepadFixture.h"
#include "tests/engine/input/TriggerTable.h"

namespace gxtest {
namespace {

using gx::GxActionDigital;
using gx::GxInputDeviceID;

class GamepadBinding : public GamepadTest {
 protected:
  // One frame: the controller events, an update step, a new tick.
  void frame() {
    pump();
    step();
    game->ticks += 16;
  }
  void press(int32_t device, int32_t button, bool down = true) { os().queueControllerButton(device, button, down); }
  static rt::Ref<GxActionDigital> bound(int32_t inputID, int32_t trigger,
                                        int32_t padID = GxInputDeviceID::FIRST_ACTIVE) {
    auto a = rt::New<GxActionDigital>("a");
    a->addGamepad(inputID, trigger, padID);
    return a;
  }

  // One action per trigger (and a bad one) on the same button and pad.
  std::map<int32_t, rt::Ref<GxActionDigital>> actionsFor(int32_t inputID, int32_t padID) {
    std::map<int32_t, rt::Ref<GxActionDigital>> out;
    for (int32_t t : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED, 5}) {
      out[t] = bound(inputID, t, padID);
    }
    return out;
  }
  // Evaluates every action once this frame and checks the table.
  void expectMoment(std::map<int32_t, rt::Ref<GxActionDigital>>& actions, const Moment& m, int32_t padID) {
    std::map<int32_t, bool> now;
    for (auto& [t, a] : actions) now[t] = a->check();
    SCOPED_TRACE(padID);
    expectTriggers([&](int32_t t) { return now[t]; }, m);
  }
};

TEST_F(GamepadBinding, TriggerTableForEveryWayOfChoosingThePad) {
  const int32_t device = plug();
  frame();
  for (int32_t padID : {GxInputDeviceID::ALL, GxInputDeviceID::FIRST_ACTIVE, 0}) {
    auto actions = actionsFor(ID::A, padID);
    expectMoment(actions, kIdle, padID);
    press(device, 0);
    frame();
    expectMoment(actions, kPress, padID);
    frame();
    expectMoment(actions, kHold, padID);
    press(device, 0, false);
    frame();
    expectMoment(actions, kRelease, padID);
    frame();
    expectMoment(actions, kIdle, padID);
  }
  // Another button of the pad does not move a binding of A.
  auto a = bound(ID::A, S::PRESSED, 0);
  press(device, 1);
  frame();
  EXPECT_FALSE(a->check());
}

TEST_F(GamepadBinding, UnpluggingWhileHeldReleasesTheFirstActiveBindingOnly) {
  const int32_t device = plug();
  auto firstUp = bound(ID::B, S::JUST_RELEASED);
  auto fixedHeld = bound(ID::B, S::PRESSED, 0);
  press(device, 1);
  frame();
  EXPECT_FALSE(firstUp->check());
  EXPECT_TRUE(fixedHeld->check());
  unplug(device);
  frame();
  EXPECT_FALSE(pads().getByID(0));
  EXPECT_TRUE(firstUp->check());  // the release
  EXPECT_TRUE(fixedHeld->check());  // no pad at 0: the state stays
  frame();
  EXPECT_FALSE(firstUp->check());
  EXPECT_TRUE(fixedHeld->check());
  // ALL with no pad connected releases.
  auto all = bound(ID::B, S::RELEASED, GxInputDeviceID::ALL);
  EXPECT_TRUE(all->check());
}

TEST_F(GamepadBinding, AnyWithReleasedFollowsThePadsReleasedList) {
  const int32_t device = plug();
  frame();
  auto any = bound(ID::ANY, S::RELEASED, 0);
  auto anyHeld = bound(ID::ANY, S::PRESSED, 0);
  auto pad = pads().getByID(0);
  ASSERT_TRUE(pad);
  struct Step {
    int32_t button;
    bool down;
  };
  for (const Step& s : {Step{-1, false}, Step{0, true}, Step{1, true}, Step{0, false}, Step{1, false}}) {
    if (s.button >= 0) press(device, s.button, s.down);
    frame();
    SCOPED_TRACE(s.button);
    EXPECT_EQ(any->check(), pad->released->get_ANY());
    EXPECT_EQ(anyHeld->check(), pad->pressed->get_ANY());
  }
}

// An unknown or empty saved button name binds NONE: such a binding must not
// fire on its own, while "no button" still means what the pad says.
TEST_F(GamepadBinding, NoneNeverTriggers) {
  const int32_t device = plug();
  frame();
  ASSERT_EQ(ID::fromString(""), ID::NONE);
  std::vector<rt::Ref<GxActionDigital>> none;
  for (int32_t padID : {GxInputDeviceID::ALL, GxInputDeviceID::FIRST_ACTIVE, 0})
    for (int32_t t : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED})
      none.push_back(bound(ID::fromString(""), t, padID));
  for (int i = 0; i < 3; ++i) {
    if (i == 1) press(device, 0);
    frame();
    for (auto& a : none) EXPECT_FALSE(a->check()) << i << " " << a->inputs->at(0)->toString();
  }
  EXPECT_TRUE(pads().getByID(0)->pressed->get_A());
  EXPECT_TRUE(pads().anyHasState(ID::NONE, S::JUST_PRESSED));  // the pad's own NONE query
}

TEST_F(GamepadBinding, APressNothingEvaluatedReadsJustPressedOnceAtTheNextEvaluation) {
  const int32_t device = plug();
  auto jump = bound(ID::A, S::JUST_PRESSED, 0);
  frame();
  EXPECT_FALSE(jump->check());
  press(device, 0);
  for (int i = 0; i < 5; ++i) frame();  // held; nothing asks
  EXPECT_TRUE(jump->check());
  EXPECT_TRUE(jump->check());  // the same frame: the cached answer
  frame();
  EXPECT_FALSE(jump->check());
}

TEST_F(GamepadBinding, Text) {
  EXPECT_EQ(rt::New<gx::GxActionInputDigitalGamepad>(12, S::JUST_RELEASED, GxInputDeviceID::ALL)->toString(),
            "GxActionInputDigitalGamepad{inputID:12,trigger:-1,deviceID:-1,device:GAMEPAD,type:DIGITAL}");
  EXPECT_EQ(rt::New<gx::GxActionInputDigitalGamepad>(0, S::JUST_PRESSED)->toString(),
            "GxActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}");
}

}  // namespace
}  // namespace gxtest
