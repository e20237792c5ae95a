// One pad over a scripted device: the dead zone, the two dead-zone modes,
// stick directions, flipped axes, the id queries, destroy and set_model.
#include <gtest/gtest.h>

#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "engine/math/GxPoint.h"
#include "tests/engine/input/GamepadFixture.h"

namespace gxtest {

// XInput with both vertical axes read inverted, and a stick that presses no
// directions when asked to.
class FlippedMapping : public gx::XInputMapping {
  GX_CLASS(FlippedMapping, gx::XInputMapping)
 public:
  void construct(std::optional<gx::GxGamepadAttachment> a = std::nullopt) { gx::XInputMapping::construct(a); }
  bool isAxisFlipped(int32_t axis) const override { return axis == 1 || axis == 3; }
};
GX_DEFINE_CLASS(FlippedMapping, "test.FlippedMapping") {}

namespace {

using gx::GxGamepadModel;

// Raw ids of the XInput layout.
constexpr int32_t kLeftX = 0, kLeftY = 1, kA = 6, kLeftUp = 21, kLeftDown = 22, kLeftLeft = 23, kLeftRight = 24;

class Gamepad : public GamepadTest {
 protected:
  void SetUp() override {
    GamepadTest::SetUp();
    pad = scriptedPad();
    pad->set_deadZone(0.25);
  }
  int32_t state(int32_t raw) { return pad->getButton(raw)->current; }
  rt::Ref<gx::GxGamepad> pad;
};

TEST_F(Gamepad, AValueAtTheDeadZoneLeavesTheButtonAsItWas) {
  struct Step {
    double value;
    int32_t expected;
  };
  // Each value is applied after the one before it, in order.
  for (const Step& s : {Step{0.25, S::RELEASED}, Step{0.2500001, S::JUST_PRESSED}, Step{0.25, S::PRESSED},
                        Step{-0.25, S::PRESSED}, Step{0.2499999, S::JUST_RELEASED}, Step{0.25, S::RELEASED},
                        Step{-0.9, S::JUST_PRESSED}, Step{std::nan(""), S::PRESSED}}) {
    set(kA, s.value);
    pad->update();
    EXPECT_EQ(state(kA), s.expected) << s.value;
  }
}

TEST_F(Gamepad, IndependentAxesReadZeroWhereTheCircularZoneReadsTheValue) {
  set(kLeftX, 0.2);
  set(kLeftY, 0.2);
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  EXPECT_EQ(pad->getYAxis(ID::LEFT_ANALOG_STICK), 0);
  pad->deadZoneMode = gx::GxGamepadDeadZoneMode::CIRCULAR;
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0.2);
  EXPECT_EQ(pad->getYAxis(ID::LEFT_ANALOG_STICK), 0.2);
  // getAxis tests each axis on its own whatever the mode; a non-stick id reads 0.
  EXPECT_EQ(pad->getAxisRaw(kLeftX), 0);
  EXPECT_EQ(pad->getXAxis(ID::A), 0);
  auto point = pad->getAnalogAxes(ID::LEFT_ANALOG_STICK);
  EXPECT_EQ(point->x, 0.2);
  point->put();
  // A disabled device or a control past the device's reads 0.
  device->enabled = false;
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  device->enabled = true;
  EXPECT_EQ(pad->getAxisValue(21), 0);
  EXPECT_EQ(pad->getAxisValue(-1), 0);
}

TEST_F(Gamepad, CrossingTheThresholdPressesADirectionOnce) {
  struct Step {
    double x;
    int32_t right, left;
  };
  for (const Step& s : {Step{0.4, S::RELEASED, S::RELEASED}, Step{0.6, S::JUST_PRESSED, S::RELEASED},
                        Step{0.7, S::PRESSED, S::RELEASED}, Step{0.5, S::JUST_RELEASED, S::RELEASED},
                        Step{0.6, S::JUST_PRESSED, S::RELEASED}, Step{-0.6, S::JUST_RELEASED, S::JUST_PRESSED},
                        Step{-0.6, S::RELEASED, S::PRESSED}}) {
    set(kLeftX, s.x);
    pad->update();
    EXPECT_EQ(state(kLeftRight), s.right) << s.x;
    EXPECT_EQ(state(kLeftLeft), s.left) << s.x;
  }
  EXPECT_EQ(pad->mapping->getID(kLeftLeft), ID::LEFT_STICK_DIGITAL_LEFT);
}

TEST_F(Gamepad, AFlippedAxisPressesTheOppositeDirection) {
  pad->mapping = rt::New<FlippedMapping>();
  set(kLeftY, 1.0);
  pad->update();
  EXPECT_EQ(pad->getYAxis(ID::LEFT_ANALOG_STICK), -1.0);
  EXPECT_TRUE(pad->justPressed->get_LEFT_STICK_DIGITAL_UP());
  EXPECT_FALSE(pad->pressed->get_LEFT_STICK_DIGITAL_DOWN());
  EXPECT_EQ(state(kLeftUp), S::JUST_PRESSED);
  EXPECT_EQ(state(kLeftDown), S::RELEASED);
}

TEST_F(Gamepad, AnOnlyAnalogStickPressesNoDirection) {
  auto stick = rt::New<gx::GxGamepadAnalogStick>(0, 1, gx::GxGamepadAnalogStickSettings::directions(21, 22, 23, 24));
  stick->mode = gx::GxAnalogToDigitalMode::ONLY_ANALOG;
  pad->mapping->leftStick = stick;
  set(kLeftX, 1.0);
  set(kLeftY, 1.0);
  pad->update();
  EXPECT_EQ(pad->firstJustPressedRawID(), kLeftX);  // its axis buttons still follow the dead zone
  for (int32_t raw : {kLeftUp, kLeftDown, kLeftLeft, kLeftRight}) EXPECT_FALSE(pad->checkStatusRaw(raw, S::PRESSED));
}

TEST_F(Gamepad, StatusQueriesOnAPadWithoutButtonsAndTheFirstMatch) {
  EXPECT_TRUE(pad->checkStatus(ID::NONE, S::PRESSED));
  EXPECT_FALSE(pad->checkStatus(ID::ANY, S::PRESSED));
  EXPECT_FALSE(pad->anyPressed(std::nullopt));
  EXPECT_FALSE(pad->anyPressed(std::vector<int32_t>{}));
  EXPECT_EQ(pad->firstPressedRawID(), -1);
  EXPECT_EQ(pad->firstJustPressedRawID(), -1);
  EXPECT_FALSE(pad->anyInput());

  set(kA, 1.0);
  pad->update();  // every control 0 to 20 has its input now; only A is held
  EXPECT_EQ(pad->firstJustPressedRawID(), kA);
  EXPECT_EQ(pad->firstJustPressedID(), ID::A);
  // firstPressed answers the first released input, as it always has.
  EXPECT_EQ(pad->firstPressedRawID(), 0);
  EXPECT_EQ(pad->firstPressedID(), ID::NONE);  // raw 0 is an axis without a row
  EXPECT_TRUE(pad->anyJustPressed(std::vector<int32_t>{ID::B, ID::A}));
  EXPECT_TRUE(pad->anyPressedRaw(std::vector<int32_t>{-1, 300, kA}));
  EXPECT_TRUE(pad->checkStatus(ID::ANY, S::PRESSED));
  EXPECT_FALSE(pad->checkStatus(ID::NONE, S::PRESSED));
  EXPECT_TRUE(pad->anyInput());
  EXPECT_EQ(pad->getInputLabel(ID::A), "a");
  // A raw id past the bound never grows the buttons.
  EXPECT_EQ(pad->getButton(16777234), nullptr);
  EXPECT_EQ(pad->getButton(-1), nullptr);
  EXPECT_LE(pad->buttons.size(), 29u);

  pad->reset();
  EXPECT_EQ(state(kA), S::RELEASED);  // at once, no JUST_RELEASED
  EXPECT_EQ(pad->getButton(kA)->value, 1.0);
}

TEST_F(Gamepad, ADestroyedPadAnswersNothingButKeepsItsName) {
  set(kA, 1.0);
  set(kLeftX, 0.9);
  pad->update();
  pad->destroy();
  EXPECT_FALSE(pad->connected);
  EXPECT_TRUE(pad->buttons.empty());
  EXPECT_TRUE(pad->axis.empty());
  EXPECT_EQ(pad->get_name(), "scripted");
  pad->update();
  EXPECT_TRUE(pad->buttons.empty());
  EXPECT_FALSE(pad->anyInput());
  EXPECT_FALSE(pad->checkStatus(ID::ANY, S::PRESSED));
  EXPECT_FALSE(pad->justPressed->get_A());
  EXPECT_FALSE(pad->pressed->get_ANY());
  EXPECT_EQ(pad->firstJustPressedRawID(), -1);
  EXPECT_EQ(pad->getAxis(ID::LEFT_TRIGGER), 0);
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0);
  EXPECT_EQ(pad->getButton(kA), nullptr);
}

TEST_F(Gamepad, SetModelReplacesTheMappingButNotTheDetectedModel) {
  auto before = pad->mapping;
  pad->set_model(GxGamepadModel::PS4);
  EXPECT_EQ(pad->model, GxGamepadModel::PS4);
  EXPECT_EQ(pad->detectedModel, GxGamepadModel::XINPUT);
  EXPECT_NE(pad->mapping, before);
  auto unknown = rt::New<gx::GxGamepad>(1, nullptr, GxGamepadModel::UNKNOWN);
  EXPECT_EQ(unknown->model, GxGamepadModel::UNKNOWN);
  EXPECT_TRUE(dynamic_cast<gx::XInputMapping*>(unknown->mapping.get()));
  EXPECT_EQ(unknown->mapping->attachment, gx::GxGamepadAttachment::NONE);
  EXPECT_FALSE(unknown->get_name());
  unknown->update();  // no device: nothing
  EXPECT_TRUE(unknown->buttons.empty());
}

}  // namespace
}  // namespace gxtest
