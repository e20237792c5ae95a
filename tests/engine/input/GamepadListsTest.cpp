// A pad's status lists: ANY, ALL and NONE, the named properties, the
// analog state lists' stick rule and the pointer and motion values.
#include <gtest/gtest.h>

#include "engine/input/gamepad/GxGamepad.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/GamepadFixture.h"

namespace gxtest {
namespace {

constexpr int32_t kListLeftX = 0, kListLeftY = 1, kRightX = 2, kRightY = 3, kLeftTrigger = 4, kB = 7;

class GamepadLists : public GamepadTest {
 protected:
  void SetUp() override {
    GamepadTest::SetUp();
    pad = scriptedPad();
  }
  rt::Ref<gx::GxGamepad> pad;
};

TEST_F(GamepadLists, AnyAllAndNoneOnAnEmptyPadAndWithOneButtonHeld) {
  EXPECT_FALSE(pad->pressed->get_ANY());
  EXPECT_TRUE(pad->pressed->get_ALL());
  EXPECT_TRUE(pad->pressed->get_NONE());
  EXPECT_FALSE(pad->pressed->check(ID::ANY));
  EXPECT_TRUE(pad->pressed->check(ID::NONE));
  EXPECT_FALSE(pad->justPressed->get_START());

  set(kB, 1);
  pad->update();
  EXPECT_TRUE(pad->pressed->get_ANY());
  EXPECT_FALSE(pad->pressed->get_ALL());
  EXPECT_FALSE(pad->pressed->get_NONE());
  EXPECT_TRUE(pad->released->get_ANY());
  EXPECT_FALSE(pad->released->get_NONE());
  EXPECT_TRUE(pad->justPressed->get_B());
  EXPECT_TRUE(pad->pressed->get_B());
  EXPECT_FALSE(pad->justPressed->get_GUIDE());  // XInput has no raw id for it
  EXPECT_FALSE(pad->released->get_GUIDE());
  pad->update();
  EXPECT_FALSE(pad->justPressed->get_B());
  EXPECT_TRUE(pad->pressed->get_B());
}

TEST_F(GamepadLists, ATriggerOutsideTheDeadZoneReadsPressed) {
  set(kLeftTrigger, 0.8);
  pad->update();
  EXPECT_TRUE(pad->pressed->get_LEFT_TRIGGER());
  EXPECT_FALSE(pad->pressed->get_LEFT_TRIGGER_BUTTON());
  EXPECT_EQ(pad->analog->value->get_LEFT_TRIGGER(), 0.8);
  EXPECT_EQ(pad->analog->value->get_RIGHT_TRIGGER(), 0);
}

// The stick rule: x and y of the left stick move from the previous values to
// these in one update; what justMoved and justReleased say then.
TEST_F(GamepadLists, TheStickRuleOfJustMovedAndJustReleased) {
  struct Case {
    double x0, y0, x1, y1;
    bool moved, released;
  };
  for (const Case& c : {Case{0, 0, 0.5, 0, true, false}, Case{0, 0, 0.5, 0.5, true, false},
                        Case{0, 0.5, 0.5, 0.5, false, false}, Case{0.5, 0.5, 0.5, 0, false, false},
                        Case{0.5, 0, 0, 0, false, true}, Case{0.5, 0.5, 0, 0, false, true},
                        Case{0, 0, 0, 0, false, false}}) {
    pad = scriptedPad();
    set(kListLeftX, c.x0), set(kListLeftY, c.y0);
    pad->update();
    pad->update();
    set(kListLeftX, c.x1), set(kListLeftY, c.y1);
    pad->update();
    EXPECT_EQ(pad->analog->justMoved->get_LEFT_STICK(), c.moved) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    EXPECT_EQ(pad->analog->justReleased->get_LEFT_STICK(), c.released)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(pad->analog->justMoved->status, 2);
  EXPECT_EQ(pad->analog->justReleased->status, -1);
  EXPECT_FALSE(pad->analog->justMoved->checkXY(ID::DPAD));
  EXPECT_FALSE(pad->analog->justMoved->checkX(ID::A));
  EXPECT_EQ(pad->analog->value->getXAxis(ID::A), 0);
  // The right stick the same way, through its properties.
  set(kRightX, 0.9);
  set(kRightY, -0.9);
  pad->update();
  EXPECT_TRUE(pad->analog->justMoved->get_RIGHT_STICK());
  EXPECT_TRUE(pad->analog->justMoved->get_RIGHT_STICK_Y());
  EXPECT_EQ(pad->analog->value->get_RIGHT_STICK_Y(), -0.9);
}

TEST_F(GamepadLists, PointerAndMotionReadZeroWithoutSupport) {
  set(kLeftTrigger, 0.6);
  EXPECT_FALSE(pad->pointer->get_isSupported());
  EXPECT_EQ(pad->pointer->get_X(), 0);
  EXPECT_EQ(pad->pointer->getAxis(ID::LEFT_TRIGGER), 0);
  EXPECT_FALSE(pad->motion->get_isSupported());
  EXPECT_EQ(pad->motion->get_TILT_PITCH(), 0);
  pad->mapping->supportsPointer = true;
  EXPECT_EQ(pad->pointer->getAxis(ID::LEFT_TRIGGER), 0.6);
  // The analog value list makes no support test (and XInput has no pointer axis).
  EXPECT_EQ(pad->analog->value->get_POINTER_X(), 0);
}

TEST_F(GamepadLists, TheThirtyEightPropertiesByName) {
  set(kB, 1);
  pad->update();
  const rt::Value list(pad->justPressed);
  int32_t count = 0;
  for (int32_t id = 0; id <= 41; ++id) {
    const char* name = ID::nameOf(id);
    if (!name) continue;
    ++count;
    EXPECT_EQ(rt::getProperty(list, name).asBool(), id == ID::B) << name;
  }
  EXPECT_EQ(count, 38);
  EXPECT_TRUE(rt::getProperty(rt::getProperty(rt::Value(pad), "pressed"), "ANY").asBool());
}

}  // namespace
}  // namespace gxtest
