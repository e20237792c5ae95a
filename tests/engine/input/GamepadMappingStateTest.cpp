// What the mappings do beyond their tables: the Wii attachments swapping
// tables and sticks, stick statics replaced by name, the model-to-mapping
// table, and pads of several models reading a scripted device.
#include <gtest/gtest.h>

#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/id/SwitchProID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/mappings/LogitechMapping.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/GamepadFixture.h"

namespace gxtest {

// Records the attachment and sticks that initValues finds, to show the
// attachment is in place before it runs.
class SeenAtInitWii : public gx::WiiRemoteMapping {
  GX_CLASS(SeenAtInitWii, gx::WiiRemoteMapping)
 public:
  void construct(std::optional<gx::GxGamepadAttachment> a = std::nullopt) { gx::WiiRemoteMapping::construct(a); }
  // Notes the fields before calling the base, whose own initValues might change them; the other
  // order would not show what was in place on entry.
  void initValues() override {
    seenAttachment = attachment;
    seenLeft = leftStick.get();
    gx::WiiRemoteMapping::initValues();
  }
  gx::GxGamepadAttachment seenAttachment = gx::GxGamepadAttachment::NONE;
  const gx::GxGamepadAnalogStick* seenLeft = nullptr;
};
GX_DEFINE_CLASS(SeenAtInitWii, "test.SeenAtInitWii") {}

namespace {

using Att = gx::GxGamepadAttachment;
using Model = gx::GxGamepadModel;
using Raw = gx::WiiRemoteID;

class GamepadMappingState : public GamepadTest {};

TEST_F(GamepadMappingState, WiiAttachmentsMoveTheSticksAndTheTablesTogether) {
  auto m = rt::New<gx::WiiRemoteMapping>(Att::NONE);
  struct Step {
    Att attachment;
    const gx::GxGamepadAnalogStick* left;
    const gx::GxGamepadAnalogStick* right;
    int32_t idOf9, rawOfLeftUp;
    const char* labelOfX;
  };
  // The steps return to the classic controller and the bare remote a second time, so anything left
  // from an earlier attachment shows, such as a right stick still set after NONE. Raw id 9 reads
  // A, B or X by attachment, and the left stick's up is raw 28 with an extension and -1 without.
  for (const Step& s : {Step{Att::WII_NUNCHUCK, Raw::LEFT_ANALOG_STICK.get(), nullptr, ID::A, 28, "1"},
                        Step{Att::WII_CLASSIC_CONTROLLER, Raw::LEFT_ANALOG_STICK.get(),
                             Raw::RIGHT_ANALOG_STICK.get(), ID::B, 28, "y"},
                        Step{Att::NONE, Raw::REMOTE_DPAD.get(), nullptr, ID::X, -1, "1"},
                        Step{Att::WII_CLASSIC_CONTROLLER, Raw::LEFT_ANALOG_STICK.get(),
                             Raw::RIGHT_ANALOG_STICK.get(), ID::B, 28, "y"},
                        Step{Att::NONE, Raw::REMOTE_DPAD.get(), nullptr, ID::X, -1, "1"}}) {
    m->set_attachment(s.attachment);
    EXPECT_EQ(m->attachment, s.attachment);
    EXPECT_EQ(m->leftStick.get(), s.left);
    EXPECT_EQ(m->rightStick.get(), s.right);
    EXPECT_EQ(m->getID(9), s.idOf9);
    EXPECT_EQ(m->getRawID(ID::LEFT_STICK_DIGITAL_UP), s.rawOfLeftUp);
    EXPECT_EQ(m->getInputLabel(ID::X), s.labelOfX);
  }
  EXPECT_EQ(m->leftStick->mode, gx::GxAnalogToDigitalMode::ONLY_DIGITAL);
  // The per-attachment tables answer whatever the attachment is; their stick
  // rows read the mapping's current sticks (the remote's d-pad now).
  EXPECT_EQ(m->getIDClassicController(17), ID::START);
  EXPECT_EQ(m->getIDClassicController(32), ID::NONE);
  // Raw 22 is the up direction of the stick now in place, the remote's d-pad, so the classic
  // controller's table calls it the left stick's up. The default table calls the same raw id
  // DPAD_UP.
  EXPECT_EQ(m->getIDClassicController(22), ID::LEFT_STICK_DIGITAL_UP);
  EXPECT_EQ(m->getRawNunchuk(ID::TILT_PITCH), 3);
  EXPECT_EQ(m->getIDDefault(22), ID::DPAD_UP);
  EXPECT_EQ(rt::callMethod(rt::Value(m), "getRawClassicController", std::vector<rt::Value>{rt::Value(ID::EXTRA_1)}).asInt(), 21);
  rt::Value cls = rt::resolveClass("gx.input.gamepad.mappings.WiiRemoteMapping");
  EXPECT_EQ(rt::call(rt::getStatic(cls, "getLabelNunchuk"), std::vector<rt::Value>{rt::Value(ID::LEFT_SHOULDER)}).asString(), "c");
  // An input without a label comes back as null, not as an empty string.
  EXPECT_TRUE(rt::call(rt::getStatic(cls, "getLabelNunchuk"), std::vector<rt::Value>{rt::Value(ID::BACK)}).isNull());
  EXPECT_EQ(rt::call(rt::getStatic(cls, "getLabelDefault"), std::vector<rt::Value>{rt::Value(ID::GUIDE)}).asString(), "home");

  // The adapter's mapping swaps its own sticks the same way.
  auto mf = rt::New<gx::MayflashWiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER);
  mf->set_attachment(Att::NONE);
  EXPECT_EQ(mf->getID(8), ID::X);
  EXPECT_FALSE(mf->rightStick);
  EXPECT_EQ(mf->leftStick->rawUp, 22);
}

TEST_F(GamepadMappingState, TheAttachmentIsInPlaceBeforeInitValuesRuns) {
  auto m = rt::New<SeenAtInitWii>(Att::WII_NUNCHUCK);
  EXPECT_EQ(m->seenAttachment, Att::WII_NUNCHUCK);
  // The stick is there as well as the enum value: setting the attachment has already chosen the
  // sticks by the time initValues runs.
  EXPECT_EQ(m->seenLeft, Raw::LEFT_ANALOG_STICK.get());
  EXPECT_TRUE(m->supportsMotion);
  // Without an attachment nothing sets the sticks.
  auto bare = rt::New<gx::WiiRemoteMapping>();
  EXPECT_FALSE(bare->leftStick || bare->rightStick);
}

TEST_F(GamepadMappingState, ANullAttachmentByNameGivesTheBareRemote) {
  // Starts from the attachment that fills both sticks, so the null has something to undo in each.
  auto m = rt::New<gx::WiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER);
  // Assigning by name has to go through the setter: writing the field alone would leave the
  // classic controller's sticks in place.
  rt::setProperty(rt::Value(m), "attachment", rt::Value());
  EXPECT_EQ(m->attachment, Att::NONE);
  EXPECT_EQ(m->leftStick.get(), Raw::REMOTE_DPAD.get());
  EXPECT_FALSE(m->rightStick);
  EXPECT_EQ(m->getID(9), ID::X);

  m->set_attachment(Att::WII_NUNCHUCK);
  // The other route by name, a method call with a null argument. TILT_PITCH at raw 2, where the
  // nunchuk table has 3, shows that the table changed back too.
  rt::callMethod(rt::Value(m), "set_attachment", std::vector<rt::Value>{rt::Value()});
  EXPECT_EQ(m->attachment, Att::NONE);
  EXPECT_EQ(m->getRawID(ID::TILT_PITCH), 2);
}

// Replaces SwitchProID.LEFT_ANALOG_STICK by name and puts the original back.
class SwitchProStickStatic : public GamepadMappingState {
 protected:
  void SetUp() override {
    GamepadMappingState::SetUp();
    // The static is shared by the whole test program, so a replacement would outlive the test that
    // made it. Saving it here and restoring it in TearDown, which runs after a failed assertion
    // too, keeps other tests on the usual stick.
    original = gx::SwitchProID::LEFT_ANALOG_STICK;
  }
  void TearDown() override {
    gx::SwitchProID::LEFT_ANALOG_STICK = original;
    GamepadMappingState::TearDown();
  }
  void replace(rt::Value stick) {
    rt::setStatic(rt::resolveClass("gx.input.gamepad.id.SwitchProID"), "LEFT_ANALOG_STICK", stick);
  }
  rt::Ref<gx::GxGamepadAnalogStick> original;
};

TEST_F(SwitchProStickStatic, GetRawIDReadsTheStaticGetIDTheMappingsOwnStick) {
  // Made before the swap, so it holds the old stick. getRawID reads the static at each call and
  // gives 40, while getID searches the stick the mapping took when it was made and still knows 22.
  // For this object the two lookups are no longer inverses.
  auto before = rt::New<gx::SwitchProMapping>();
  // The mapping made earlier has no input for raw 40, so an answer of 40 can only come from the
  // new stick.
  auto settings = gx::GxGamepadAnalogStickSettings::directions(40, 23, 24, 25);
  replace(rt::Value(rt::New<gx::GxGamepadAnalogStick>(0, 1, settings)));

  EXPECT_EQ(before->getRawID(ID::LEFT_STICK_DIGITAL_UP), 40);
  EXPECT_EQ(before->getID(40), ID::NONE);
  EXPECT_EQ(before->getID(22), ID::LEFT_STICK_DIGITAL_UP);

  // Made after the swap, so its own stick and the static are the same and both lookups agree on
  // 40.
  auto after = rt::New<gx::SwitchProMapping>();
  EXPECT_EQ(after->getRawID(ID::LEFT_STICK_DIGITAL_UP), 40);
  EXPECT_EQ(after->getID(40), ID::LEFT_STICK_DIGITAL_UP);

  // Both lookups must bear a null static: getRawID answers -1 for the left stick's up, and a
  // mapping made now has no left stick, so raw 22 gives NONE. The right stick is untouched and
  // keeps raw 26 for up.
  replace(rt::Value());
  EXPECT_FALSE(gx::SwitchProID::LEFT_ANALOG_STICK);
  EXPECT_EQ(before->getRawID(ID::LEFT_STICK_DIGITAL_UP), -1);
  EXPECT_EQ(before->getRawID(ID::RIGHT_STICK_DIGITAL_UP), 26);
  auto none = rt::New<gx::SwitchProMapping>();
  EXPECT_FALSE(none->leftStick);
  EXPECT_EQ(none->getID(22), ID::NONE);
  EXPECT_EQ(none->getID(26), ID::RIGHT_STICK_DIGITAL_UP);
}

TEST_F(GamepadMappingState, EachModelGetsItsMapping) {
  auto pad = scriptedPad();
  // The pointer argument is null and only carries the type M for deduction. The cast would also
  // accept a subclass of M, so it shows the kind of mapping, not the exact class.
  auto is = [&]<class M>(Model model, M*) {
    pad->set_model(model);
    EXPECT_TRUE(dynamic_cast<M*>(pad->mapping.get())) << rt::ToValue<Model>::get(model).toString();
  };
  is(Model::OUYA, (gx::OUYAMapping*)nullptr);
  is(Model::PS4, (gx::PS4Mapping*)nullptr);
  is(Model::PSVITA, (gx::PSVitaMapping*)nullptr);
  is(Model::XINPUT, (gx::XInputMapping*)nullptr);
  is(Model::MAYFLASH_WII_REMOTE, (gx::MayflashWiiRemoteMapping*)nullptr);
  is(Model::WII_REMOTE, (gx::WiiRemoteMapping*)nullptr);
  is(Model::MFI, (gx::MFiMapping*)nullptr);
  is(Model::SWITCH_PRO, (gx::SwitchProMapping*)nullptr);
  is(Model::SWITCH_JOYCON_LEFT, (gx::SwitchJoyconLeftMapping*)nullptr);
  is(Model::SWITCH_JOYCON_RIGHT, (gx::SwitchJoyconRightMapping*)nullptr);
  is(Model::UNKNOWN, (gx::XInputMapping*)nullptr);
  // The kit's layout is not the Logitech numbering: XInput reads those pads.
  is(Model::LOGITECH, (gx::XInputMapping*)nullptr);
  // None of the models above gets this mapping, yet the class must still be found by name.
  EXPECT_EQ(rt::resolveClass("gx.input.gamepad.mappings.LogitechMapping").isNull(), false);

  // The pad's attachment reaches the new mapping, and later changes reach it too.
  pad->set_attachment(Att::WII_NUNCHUCK);
  // The attachment was set while the pad had an XInput mapping, so the pad must remember it and
  // hand it to the mapping that the new model brings.
  pad->set_model(Model::WII_REMOTE);
  EXPECT_EQ(pad->mapping->leftStick.get(), Raw::LEFT_ANALOG_STICK.get());
  // This time the model stays, so the change has to pass through the pad to the mapping already in
  // use.
  pad->set_attachment(Att::NONE);
  EXPECT_EQ(pad->mapping->leftStick.get(), Raw::REMOTE_DPAD.get());
}

TEST_F(GamepadMappingState, SwitchProPadReadsTheBottomButtonAsA) {
  auto pad = scriptedPad(Model::SWITCH_PRO);
  set(6, 1);
  pad->update();
  EXPECT_TRUE(pad->justPressed->get_A());
  EXPECT_FALSE(pad->justPressed->get_B());
  EXPECT_EQ(pad->firstJustPressedID(), ID::A);
  // The id goes by position and the label by the controller's own lettering, so the bottom button
  // is A and is labelled b.
  EXPECT_EQ(pad->getInputLabel(ID::A), "b");
}

TEST_F(GamepadMappingState, PSVitaPadReadsItsVerticalAxesInverted) {
  auto pad = scriptedPad();
  pad->set_model(Model::PSVITA);
  set(1, 1);
  pad->update();
  EXPECT_EQ(pad->getYAxis(ID::LEFT_ANALOG_STICK), -1);
  // The digital direction must follow the inverted value: negative y is up, so the device's 1
  // presses up and not down.
  EXPECT_TRUE(pad->pressed->get_LEFT_STICK_DIGITAL_UP());
  EXPECT_FALSE(pad->pressed->get_LEFT_STICK_DIGITAL_DOWN());
}

TEST_F(GamepadMappingState, WiiRemotePadPressesTheDpadFromItsAxes) {
  auto pad = scriptedPad(Model::WII_REMOTE);
  set(0, 0.6);
  set(1, -0.6);
  pad->update();
  // Positive on axis 0 is right and negative on axis 1 is up; both are far enough from the centre
  // to press, and the opposite directions stay released.
  EXPECT_TRUE(pad->pressed->get_DPAD_RIGHT());
  EXPECT_TRUE(pad->pressed->get_DPAD_UP());
  EXPECT_FALSE(pad->pressed->get_DPAD_LEFT() || pad->pressed->get_DPAD_DOWN());
  set(0, 0.4);
  pad->update();
  // 0.4 falls short of the threshold and releases right, while up stays held by the other axis,
  // still at -0.6: each axis is judged by itself.
  EXPECT_FALSE(pad->pressed->get_DPAD_RIGHT());
  EXPECT_TRUE(pad->pressed->get_DPAD_UP());
}

}  // namespace
}  // namespace gxtest
