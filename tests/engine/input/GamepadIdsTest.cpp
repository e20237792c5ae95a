// Gamepad input ids and names, the enumerations and stick descriptions, the
// mapping base and the XInput mapping.
#include <gtest/gtest.h>

#include "engine/input/gamepad/GxGamepadAnalogStick.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/GxGamepadModel.h"
#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"
#include "tests/engine/input/InputFixture.h"

namespace gxtest {

// Records the order of the virtual calls construction makes; raw 21 is both
// a fixed row (A) and the left stick's up direction.
class RecordingMapping : public gx::GxGamepadMapping {
  GX_CLASS(RecordingMapping, gx::GxGamepadMapping)
 public:
  // Points at a vector local to the running test. Both overrides write through it without a null
  // check, so a test must set it before making a mapping and clear it before the vector goes out
  // of scope.
  static std::vector<std::string>* calls;
  void construct(std::optional<gx::GxGamepadAttachment> a = std::nullopt) { gx::GxGamepadMapping::construct(a); }
  void initValues() override {
    calls->push_back("initValues");
    // The directions run up, down, left, right: 22 later reads as the left stick's down and 24 as
    // its right.
    leftStick = rt::New<gx::GxGamepadAnalogStick>(0, 1, gx::GxGamepadAnalogStickSettings::directions(21, 22, 23, 24));
  }
  gx::GxGamepadAttachment set_attachment(gx::GxGamepadAttachment v) override {
    calls->push_back("set_attachment " + rt::ToValue<gx::GxGamepadAttachment>::get(v).toString());
    return gx::GxGamepadMapping::set_attachment(v);
  }
  // The fixed row is tested first, so 21 gives A although the stick also claims it. Other raw ids
  // go to the stick lookup, which answers NONE for 25.
  int32_t getID(int32_t raw) const override { return raw == 21 ? gx::GxGamepadInputID::A : stickDirectionID(raw); }
};
std::vector<std::string>* RecordingMapping::calls = nullptr;
GX_DEFINE_CLASS(RecordingMapping, "test.RecordingMapping") { c.constructor<std::optional<gx::GxGamepadAttachment>>(); }

namespace {

using ID = gx::GxGamepadInputID;
using gx::GxGamepadAttachment;

class GamepadIds : public InputTest {};

TEST_F(GamepadIds, NamesConvertCaseInsensitivelyAndExactly) {
  struct Case {
    std::optional<std::string> name;
    int32_t id;
  };
  // Only case is forgiven. A space for the underscore, a leading space or a short label such as
  // "lt" gives -1, the same answer as a null or empty name.
  for (const Case& c : {Case{"right_stick_digital_left", 41}, Case{"Left_Trigger", 17}, Case{"extra_3", 33},
                        Case{"dPaD_uP", 11}, Case{"any", -2}, Case{"LEFT TRIGGER", -1}, Case{"lt", -1},
                        Case{"NONE", -1}, Case{"", -1}, Case{std::nullopt, -1}, Case{" A", -1}})
    EXPECT_EQ(ID::fromString(c.name), c.id) << c.name.value_or("(null)");
  EXPECT_EQ(ID::toString(41), "RIGHT_STICK_DIGITAL_LEFT");
  EXPECT_EQ(ID::toString(-2), "ANY");
  EXPECT_EQ(ID::toString(21), "DPAD");
  EXPECT_EQ(ID::toString(26), "TILT_PITCH");
  // -3 and 42 lie just outside the named ids, 22, 23 and 25 are gaps between them, and -1 is the
  // answer for an unknown name and has no name itself.
  for (int32_t none : {-3, -1, 22, 23, 25, 42}) EXPECT_FALSE(ID::toString(none).has_value()) << none;
}

TEST_F(GamepadIds, EveryIdRoundTripsThroughItsNameAndTheMapsHoldThirtyNine) {
  EXPECT_EQ(ID::fromStringMap->size(), 39u);
  EXPECT_EQ(ID::toStringMap->size(), 39u);
  int32_t named = 0;
  // Unnamed ids are skipped and the others counted. Finding 39 here, as many as each map holds,
  // shows that no entry has an id outside -2 to 42: ANY at -2 and 38 more from 0 up.
  for (int32_t id = -2; id <= 42; ++id) {
    auto name = ID::toString(id);
    if (!name) continue;
    ++named;
    EXPECT_EQ(ID::fromString(*name), id) << *name;
    std::string lower = rt::toLowerCase(*name);
    EXPECT_EQ(ID::toString(ID::fromString(lower)), name);
  }
  EXPECT_EQ(named, 39);
  // The codes are reachable by name, as scripts read them.
  EXPECT_EQ(rt::getStaticProperty(rt::resolveClass("gx.input.gamepad.GxGamepadInputID"), "DPAD_RIGHT").asInt(), 14);
}

TEST_F(GamepadIds, EnumerationsKeepTheirDeclarationIndices) {
  // The number is the position in the enumeration, so adding a model ahead of UNKNOWN shifts it
  // and fails this line.
  EXPECT_EQ(int(gx::GxGamepadModel::UNKNOWN), 11);
  EXPECT_EQ(int(GxGamepadAttachment::NONE), 2);
  EXPECT_EQ(rt::ToValue<gx::GxGamepadModel>::get(gx::GxGamepadModel::UNKNOWN).toString(), "UNKNOWN");
  EXPECT_EQ(int(gx::GxAnalogToDigitalMode::ONLY_ANALOG), 2);
}

TEST_F(GamepadIds, StickSettingsKeepTheDefaultsOfWhatTheyLack) {
  auto bare = rt::New<gx::GxGamepadAnalogStick>(0, 1);
  EXPECT_EQ(bare->rawUp, -1);
  EXPECT_EQ(bare->rawRight, -1);
  EXPECT_EQ(bare->digitalThreshold, 0.5);
  EXPECT_EQ(bare->mode, gx::GxAnalogToDigitalMode::BOTH);

  auto settings = rt::New<gx::GxGamepadAnalogStickSettings>();
  rt::setProperty(rt::Value(settings), "up", rt::Value(3));
  // A null written by name counts as not given: the stick must end with 0.5, not with the 0 that a
  // plain conversion to a number could leave.
  rt::setProperty(rt::Value(settings), "threshold", rt::Value());
  auto some = rt::New<gx::GxGamepadAnalogStick>(2, 3, settings);
  EXPECT_EQ(some->rawUp, 3);
  EXPECT_EQ(some->rawDown, -1);
  EXPECT_EQ(some->digitalThreshold, 0.5);
  EXPECT_EQ(some->mode, gx::GxAnalogToDigitalMode::BOTH);
}

// The XInput rows of the mapping table, transcribed: input id to raw id for
// the ids -2 to 42, raw id to input id for the raw ids -2 to 30.
TEST_F(GamepadIds, XInputTranslatesAsItsTableSays) {
  auto m = rt::New<gx::XInputMapping>();
  // The index is id + 2, so that id -2 lands on element 0: LEFT_TRIGGER is id 17, element 19, raw
  // 4. The 45 elements match the 45 ids of the loop; change both together, or the loop reads past
  // the end.
  const int32_t rawOf[] = {-1, -1, 6,  7,  8,  9,  15, 16, 10, 12, 13, 14, -1, 17, 18, 19, 20, -1, -1, 4,  5,  -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 21, 24, 22, 23, 25, 28, 26, 27, -1};
  for (int32_t id = -2; id <= 42; ++id) EXPECT_EQ(m->getRawID(id), rawOf[id + 2]) << "id " << id;
  // The same offset: raw 4 is element 6 and gives 17 again. The stick directions do not run in
  // parallel, as raw 21, 22, 23, 24 give 34, 36, 37, 35, so one table cannot be had from the other
  // by adding a constant.
  const int32_t idOf[] = {-1, -1, -1, -1, -1, -1, 17, 18, 0,  1,  2,  3,  6,  -1, 7,  8,  9,
                          4,  5,  11, 12, 13, 14, 34, 36, 37, 35, 38, 40, 41, 39, -1, -1};
  for (int32_t raw = -2; raw <= 30; ++raw) EXPECT_EQ(m->getID(raw), idOf[raw + 2]) << "raw " << raw;

  EXPECT_EQ(m->getInputLabel(ID::LEFT_TRIGGER), "lt");
  EXPECT_EQ(m->getInputLabel(ID::RIGHT_STICK_DIGITAL_LEFT), "rs-left");
  EXPECT_FALSE(m->getInputLabel(ID::GUIDE));
  EXPECT_FALSE(m->getInputLabel(ID::LEFT_ANALOG_STICK));
  // Pointers are compared: the mapping must hand out the shared stick object, not an equal copy.
  EXPECT_EQ(m->getAnalogStick(ID::LEFT_ANALOG_STICK), gx::XInputID::LEFT_ANALOG_STICK.get());
  EXPECT_EQ(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), gx::XInputID::RIGHT_ANALOG_STICK.get());
  EXPECT_FALSE(m->getAnalogStick(ID::DPAD));
  EXPECT_FALSE(m->supportsMotion || m->supportsPointer);
  EXPECT_FALSE(m->isAxisFlipped(1));
}

TEST_F(GamepadIds, ABareMappingKnowsNoControl) {
  auto m = rt::New<gx::GxGamepadMapping>();
  for (int32_t v = -2; v <= 42; ++v) {
    EXPECT_EQ(m->getID(v), ID::NONE);
    EXPECT_EQ(m->getRawID(v), -1);
    EXPECT_FALSE(m->getInputLabel(v));
    EXPECT_FALSE(m->isAxisFlipped(v) || m->isAxisForMotion(v));
  }
  EXPECT_FALSE(m->getAnalogStick(ID::LEFT_ANALOG_STICK));
  EXPECT_EQ(m->attachment, GxGamepadAttachment::NONE);
  EXPECT_FALSE(m->manufacturer);
}

TEST_F(GamepadIds, ConstructionSetsTheAttachmentOnceBeforeInitValues) {
  std::vector<std::string> calls;
  RecordingMapping::calls = &calls;
  rt::New<RecordingMapping>();
  // Without an attachment the setter is not called at all, so a subclass cannot count on
  // set_attachment to set up its sticks.
  EXPECT_EQ(calls, (std::vector<std::string>{"initValues"}));
  calls.clear();
  auto m = rt::New<RecordingMapping>(GxGamepadAttachment::WII_NUNCHUCK);
  EXPECT_EQ(calls, (std::vector<std::string>{"set_attachment WII_NUNCHUCK", "initValues"}));
  EXPECT_EQ(m->attachment, GxGamepadAttachment::WII_NUNCHUCK);
  // By name, through the class record, the same way.
  calls.clear();
  ASSERT_TRUE(rt::createInstance(rt::classValueOf<RecordingMapping>(), {}).asObject());
  EXPECT_EQ(calls, (std::vector<std::string>{"initValues"}));
  RecordingMapping::calls = nullptr;
}

TEST_F(GamepadIds, AFixedRowBeatsAStickRow) {
  std::vector<std::string> calls;
  // The record is not checked in this test, but initValues writes to it, so it must still be set.
  RecordingMapping::calls = &calls;
  auto m = rt::New<RecordingMapping>();
  EXPECT_EQ(m->getID(21), ID::A);
  EXPECT_EQ(m->getID(22), ID::LEFT_STICK_DIGITAL_DOWN);
  EXPECT_EQ(m->getID(24), ID::LEFT_STICK_DIGITAL_RIGHT);
  EXPECT_EQ(m->getID(25), ID::NONE);
  RecordingMapping::calls = nullptr;
}

}  // namespace
}  // namespace gxtest
