/*
 * Translates between a Wii remote's raw ids and the engine's input ids, with separate rows and
 * labels for the bare remote, the nunchuk and the classic controller. Lookups through table()
 * follow the current attachment, while the getID and getRaw methods named after an accessory stay
 * with their one table. Labels take another path: getInputLabel tries the shared Wii labels, then
 * the attachment's, and then the base class. An attachment change should go through
 * set_attachment, since the sticks live in the mapping and do not follow the field by themselves.
 */
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/mappings/WiiTables.h"

namespace gx {

namespace {

using ID = GxGamepadInputID;
using Raw = WiiRemoteID;
using A = GxGamepadAttachment;

// Shared by the three tables, so a change here affects the remote with and without an accessory.
constexpr int32_t kFlipped[] = {Raw::REMOTE_NULL_AXIS};

// The bare remote. No stick rows either way: its d-pad reaches the pad as
// the REMOTE_DPAD directions, which are these fixed rows.
constexpr MappingRow kRawNone[] = {
    {ID::A, Raw::REMOTE_A},          {ID::B, Raw::REMOTE_B},
    {ID::X, Raw::REMOTE_ONE},        {ID::Y, Raw::REMOTE_TWO},
    {ID::BACK, Raw::REMOTE_MINUS},   {ID::START, Raw::REMOTE_PLUS},
    {ID::GUIDE, Raw::REMOTE_HOME},   {ID::DPAD_UP, Raw::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, Raw::REMOTE_DPAD_DOWN}, {ID::DPAD_LEFT, Raw::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::REMOTE_DPAD_RIGHT}, {ID::TILT_PITCH, Raw::REMOTE_TILT_PITCH},
    {ID::TILT_ROLL, Raw::REMOTE_TILT_ROLL},
};
// The raw ids are plain numbers and overlap with the other attachments: 11 is A here,
// LEFT_SHOULDER with the nunchuk and X with the classic controller. The d-pad sits at 22 to 25
// here but at 5 to 8 in the other two lists, so rows cannot be copied between them.
constexpr MappingRow kIDNone[] = {
    {9, ID::X},     {10, ID::Y},    {11, ID::A},         {12, ID::B},
    {13, ID::START}, {14, ID::BACK}, {15, ID::GUIDE},     {22, ID::DPAD_UP},
    {23, ID::DPAD_DOWN}, {24, ID::DPAD_LEFT}, {25, ID::DPAD_RIGHT},
};
// The same raw ids that kRawNone gives for TILT_PITCH and TILT_ROLL; change both together.
constexpr int32_t kMotionNone[] = {Raw::REMOTE_TILT_PITCH, Raw::REMOTE_TILT_ROLL};

// With the nunchuk: its stick is read out (getRawID) but never read back
// (getID has no stick rows).
constexpr MappingRow kRawNunchuk[] = {
    {ID::A, Raw::NUNCHUK_A},         {ID::B, Raw::NUNCHUK_B},
    {ID::X, Raw::NUNCHUK_ONE},       {ID::Y, Raw::NUNCHUK_TWO},
    {ID::LEFT_SHOULDER, Raw::NUNCHUK_C}, {ID::BACK, Raw::NUNCHUK_MINUS},
    {ID::START, Raw::NUNCHUK_PLUS},  {ID::GUIDE, Raw::NUNCHUK_HOME},
    {ID::DPAD_UP, Raw::NUNCHUK_DPAD_UP}, {ID::DPAD_DOWN, Raw::NUNCHUK_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::NUNCHUK_DPAD_LEFT}, {ID::DPAD_RIGHT, Raw::NUNCHUK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::NUNCHUK_Z}, {ID::TILT_PITCH, Raw::NUNCHUK_TILT_PITCH},
    {ID::TILT_ROLL, Raw::NUNCHUK_TILT_ROLL},
};
// The tilt inputs of kRawNunchuk have no row here.
constexpr MappingRow kIDNunchuk[] = {
    {5, ID::DPAD_UP}, {6, ID::DPAD_DOWN},      {7, ID::DPAD_LEFT},     {8, ID::DPAD_RIGHT},
    {9, ID::A},       {10, ID::B},             {11, ID::LEFT_SHOULDER}, {12, ID::LEFT_TRIGGER},
    {13, ID::X},      {14, ID::Y},             {15, ID::START},         {16, ID::BACK},
    {17, ID::GUIDE},
};
constexpr int32_t kMotionNunchuk[] = {Raw::NUNCHUK_TILT_PITCH, Raw::NUNCHUK_TILT_ROLL};

// With the classic controller: both sticks, both ways.
constexpr MappingRow kRawClassic[] = {
    {ID::A, Raw::CLASSIC_B},         {ID::B, Raw::CLASSIC_A},
    {ID::X, Raw::CLASSIC_Y},         {ID::Y, Raw::CLASSIC_X},
    {ID::LEFT_SHOULDER, Raw::CLASSIC_ZL}, {ID::RIGHT_SHOULDER, Raw::CLASSIC_ZR},
    {ID::BACK, Raw::CLASSIC_SELECT}, {ID::START, Raw::CLASSIC_START},
    {ID::GUIDE, Raw::CLASSIC_HOME},  {ID::DPAD_UP, Raw::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, Raw::CLASSIC_DPAD_DOWN}, {ID::DPAD_LEFT, Raw::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::CLASSIC_DPAD_RIGHT}, {ID::LEFT_TRIGGER, Raw::CLASSIC_L},
    {ID::RIGHT_TRIGGER, Raw::CLASSIC_R}, {ID::EXTRA_0, Raw::CLASSIC_ONE},
    {ID::EXTRA_1, Raw::CLASSIC_TWO},
};
// L and R act as triggers (13, 14) and ZL and ZR as shoulders (15, 16), which matches kRawClassic.
constexpr MappingRow kIDClassic[] = {
    {5, ID::DPAD_UP},        {6, ID::DPAD_DOWN},  {7, ID::DPAD_LEFT},     {8, ID::DPAD_RIGHT},
    {9, ID::B},              {10, ID::A},         {11, ID::X},            {12, ID::Y},
    {13, ID::LEFT_TRIGGER},  {14, ID::RIGHT_TRIGGER}, {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER},
    {17, ID::START},         {18, ID::BACK},      {19, ID::GUIDE},        {20, ID::EXTRA_0},
    {21, ID::EXTRA_1},
};

// None of the three tables sets labels, because getInputLabel takes them from the lists further
// down.
const MappingTable kNone{.rawIDs = kRawNone, .ids = kIDNone, .idSticks = StickRows::NONE,
                         .flippedAxes = kFlipped, .motionAxes = kMotionNone};
const MappingTable kNunchuk{.rawIDs = kRawNunchuk, .ids = kIDNunchuk, .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
                            .idSticks = StickRows::NONE, .flippedAxes = kFlipped, .motionAxes = kMotionNunchuk};
// No motionAxes here, as the classic rows hold no tilt input.
const MappingTable kClassic{.rawIDs = kRawClassic, .ids = kIDClassic, .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
                            .rawRightStick = &Raw::RIGHT_ANALOG_STICK, .idSticks = StickRows::BOTH,
                            .flippedAxes = kFlipped};
// The order is that of WiiTables' members: bare, nunchuk, classic, then d-pad, left and right
// stick. Neighbours share a type, so a swapped pair would still compile. The struct keeps
// references and addresses, not copies, and relies on the static storage of what it points to.
const WiiTables kWii{kNone, kNunchuk, kClassic, &Raw::REMOTE_DPAD, &Raw::LEFT_ANALOG_STICK, &Raw::RIGHT_ANALOG_STICK};

// The labels of each attachment; BACK, START and GUIDE are shared.
constexpr MappingLabel kLabelsShared[] = {{ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}};
// A and B have no entry here or in the nunchuk's list, so getInputLabel passes them on to
// GxGamepadMapping.
constexpr MappingLabel kLabelsNone[] = {{ID::X, "1"}, {ID::Y, "2"}};
constexpr MappingLabel kLabelsNunchuk[] = {{ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}};
// Names the button as printed, so the crossed face buttons of kRawClassic show up here as well:
// ID::A reads "b".
constexpr MappingLabel kLabelsClassic[] = {
    {ID::A, "b"},  {ID::B, "a"},  {ID::X, "y"},  {ID::Y, "x"},  {ID::LEFT_SHOULDER, "zl"},
    {ID::RIGHT_SHOULDER, "zr"},   {ID::LEFT_TRIGGER, "l"},      {ID::RIGHT_TRIGGER, "r"},
    {ID::EXTRA_0, "1"},           {ID::EXTRA_1, "2"},
};

// Turns the null that findLabel gives for a missing id into an empty optional, which lets callers
// try one list after another.
std::optional<std::string> labelFrom(std::span<const MappingLabel> labels, int32_t id) {
  if (const char* l = findLabel(labels, id)) return std::string(l);
  return std::nullopt;
}

}  // namespace

// Does not call the base version. The tables above do not name supportsMotion, so the flag is set
// here on the mapping itself.
void WiiRemoteMapping::initValues() { supportsMotion = true; }

// Picked anew on each call, so no cached table can fall behind the attachment.
const MappingTable& WiiRemoteMapping::table() const { return kWii.forAttachment(attachment); }

// These six ignore the current attachment: raw 12 gives Y here, LEFT_TRIGGER from getIDNunchuk and
// B from getIDDefault. getID also takes the mapping, because stick directions are matched against
// the sticks it holds at that moment; getRawID needs only the table.
int32_t WiiRemoteMapping::getIDClassicController(int32_t rawID) const { return kClassic.getID(*this, rawID); }
int32_t WiiRemoteMapping::getIDNunchuk(int32_t rawID) const { return kNunchuk.getID(*this, rawID); }
int32_t WiiRemoteMapping::getIDDefault(int32_t rawID) const { return kNone.getID(*this, rawID); }
int32_t WiiRemoteMapping::getRawClassicController(int32_t id) const { return kClassic.getRawID(id); }
int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) const { return kNunchuk.getRawID(id); }
int32_t WiiRemoteMapping::getRawDefault(int32_t id) const { return kNone.getRawID(id); }

// The sticks are chosen from the new value, so this step does not depend on whether the attachment
// field has changed yet.
GxGamepadAttachment WiiRemoteMapping::set_attachment(GxGamepadAttachment value) {
  kWii.setSticks(*this, value);
  return GxGamepadMapping::set_attachment(value);
}

// With the nunchuk, LEFT_SHOULDER gives "c" from the Wii lists, while A is in none of them and
// falls through to the base class.
std::optional<std::string> WiiRemoteMapping::getInputLabel(int32_t id) const {
  if (auto own = getWiiInputLabel(id, attachment)) return own;
  return GxGamepadMapping::getInputLabel(id);
}

// For an accessory, an id missing from its list ends the search: RIGHT_SHOULDER with the nunchuk
// gives an empty result, and kLabelsNone is not tried.
std::optional<std::string> WiiRemoteMapping::getWiiInputLabel(int32_t id, GxGamepadAttachment a) {
  if (auto shared = labelFrom(kLabelsShared, id)) return shared;
  switch (a) {
    case A::WII_NUNCHUCK: return getLabelNunchuk(id);
    case A::WII_CLASSIC_CONTROLLER: return getLabelClassicController(id);
    case A::NONE: break;
  }
  // Reached for NONE and for a value that matches no case. The shared labels have been tried by
  // now, so getLabelDefault would only repeat that search.
  return labelFrom(kLabelsNone, id);
}

// Leaves out the shared labels, as getLabelNunchuk does: BACK gives an empty result here but
// "minus" from getLabelDefault.
std::optional<std::string> WiiRemoteMapping::getLabelClassicController(int32_t id) {
  return labelFrom(kLabelsClassic, id);
}
std::optional<std::string> WiiRemoteMapping::getLabelNunchuk(int32_t id) { return labelFrom(kLabelsNunchuk, id); }
std::optional<std::string> WiiRemoteMapping::getLabelDefault(int32_t id) {
  if (auto shared = labelFrom(kLabelsShared, id)) return shared;
  return labelFrom(kLabelsNone, id);
}

// The strings are separate from the C++ names, so renaming a method does not change the name it is
// registered under.
GX_DEFINE_CLASS(WiiRemoteMapping, "gx.input.gamepad.mappings.WiiRemoteMapping") {
  c.method("getIDClassicController", &WiiRemoteMapping::getIDClassicController)
      .method("getIDNunchuk", &WiiRemoteMapping::getIDNunchuk)
      .method("getIDDefault", &WiiRemoteMapping::getIDDefault)
      .method("getRawClassicController", &WiiRemoteMapping::getRawClassicController)
      .method("getRawNunchuk", &WiiRemoteMapping::getRawNunchuk)
      .method("getRawDefault", &WiiRemoteMapping::getRawDefault)
      .staticMethod("getWiiInputLabel", &WiiRemoteMapping::getWiiInputLabel)
      .staticMethod("getLabelClassicController", &WiiRemoteMapping::getLabelClassicController)
      .staticMethod("getLabelNunchuk", &WiiRemoteMapping::getLabelNunchuk)
      .staticMethod("getLabelDefault", &WiiRemoteMapping::getLabelDefault)
      .constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
