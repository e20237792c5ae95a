/*
 * Maps a Wii remote behind a Mayflash adapter, with separate tables for the bare remote, the
 * Nunchuk and the Classic Controller. The recorded attachment picks the table for the general
 * queries, and set_attachment also changes the mapping's sticks, so the attachment has to be
 * changed through that call and not by writing the field. The per-attachment methods go straight
 * to their own table whatever is attached.
 */
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/WiiTables.h"

namespace gx {

namespace mayflash_rows {

using ID = GxGamepadInputID;
using Raw = MayflashWiiRemoteID;

// Shoulders and triggers have no row, so getRawID gives -1 for them on a bare remote.
constexpr MappingRow kRawNone[] = {
    {ID::A, Raw::REMOTE_A},          {ID::B, Raw::REMOTE_B},
    {ID::X, Raw::REMOTE_ONE},        {ID::Y, Raw::REMOTE_TWO},
    {ID::BACK, Raw::REMOTE_MINUS},   {ID::START, Raw::REMOTE_PLUS},
    {ID::GUIDE, Raw::REMOTE_HOME},   {ID::DPAD_UP, Raw::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, Raw::REMOTE_DPAD_DOWN}, {ID::DPAD_LEFT, Raw::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::REMOTE_DPAD_RIGHT},
};
// The raw numbers are written out, so a change to the constants in MayflashWiiRemoteID must be
// repeated here by hand. The d-pad directions 22 to 25 are plain rows and come back as DPAD ids,
// not as stick directions.
constexpr MappingRow kIDNone[] = {
    {8, ID::X},     {9, ID::Y},      {10, ID::A},        {11, ID::B},
    {12, ID::BACK}, {13, ID::START}, {19, ID::GUIDE},    {22, ID::DPAD_UP},
    {23, ID::DPAD_DOWN}, {24, ID::DPAD_LEFT}, {25, ID::DPAD_RIGHT},
};

// The pointer axes are axes: getRawID rows only.
constexpr MappingRow kRawNunchuk[] = {
    {ID::A, Raw::NUNCHUK_A},         {ID::B, Raw::NUNCHUK_B},
    {ID::X, Raw::NUNCHUK_ONE},       {ID::Y, Raw::NUNCHUK_TWO},
    {ID::LEFT_SHOULDER, Raw::NUNCHUK_C}, {ID::BACK, Raw::NUNCHUK_MINUS},
    {ID::START, Raw::NUNCHUK_PLUS},  {ID::GUIDE, Raw::NUNCHUK_HOME},
    {ID::DPAD_UP, Raw::NUNCHUK_DPAD_UP}, {ID::DPAD_DOWN, Raw::NUNCHUK_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::NUNCHUK_DPAD_LEFT}, {ID::DPAD_RIGHT, Raw::NUNCHUK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::NUNCHUK_Z}, {ID::POINTER_X, Raw::NUNCHUK_POINTER_X},
    {ID::POINTER_Y, Raw::NUNCHUK_POINTER_Y},
};
// The same number can change meaning with the attachment: 14 is LEFT_TRIGGER here but
// LEFT_SHOULDER in kIDClassic. The d-pad is on 4 to 7, not on 22 to 25 as for the bare remote.
constexpr MappingRow kIDNunchuk[] = {
    {4, ID::DPAD_UP}, {5, ID::DPAD_DOWN}, {6, ID::DPAD_LEFT},     {7, ID::DPAD_RIGHT},
    {8, ID::X},       {9, ID::Y},         {10, ID::A},            {11, ID::B},
    {12, ID::BACK},   {13, ID::START},    {14, ID::LEFT_TRIGGER}, {15, ID::LEFT_SHOULDER},
    {19, ID::GUIDE},
};

// The adapter has no classic buttons 1 and 2 (their constants are -1, so no
// getID rows), and both classic sticks report 26 to 29: getID answers them
// with the left stick, which it compares first.
constexpr MappingRow kRawClassic[] = {
    {ID::A, Raw::CLASSIC_B},         {ID::B, Raw::CLASSIC_A},
    {ID::X, Raw::CLASSIC_Y},         {ID::Y, Raw::CLASSIC_X},
    {ID::LEFT_SHOULDER, Raw::CLASSIC_ZL}, {ID::RIGHT_SHOULDER, Raw::CLASSIC_ZR},
    {ID::BACK, Raw::CLASSIC_SELECT}, {ID::START, Raw::CLASSIC_START},
    {ID::GUIDE, Raw::CLASSIC_HOME},  {ID::DPAD_UP, Raw::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, Raw::CLASSIC_DPAD_DOWN}, {ID::DPAD_LEFT, Raw::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::CLASSIC_DPAD_RIGHT}, {ID::LEFT_TRIGGER, Raw::CLASSIC_L},
    {ID::RIGHT_TRIGGER, Raw::CLASSIC_R},
};
// Numbers 4 to 11 read as they do for the Nunchuk, but from 12 the two part: 12 is BACK there and
// LEFT_TRIGGER here. GUIDE is 19 in all three lists.
constexpr MappingRow kIDClassic[] = {
    {4, ID::DPAD_UP},        {5, ID::DPAD_DOWN},       {6, ID::DPAD_LEFT},      {7, ID::DPAD_RIGHT},
    {8, ID::X},              {9, ID::Y},               {10, ID::A},             {11, ID::B},
    {12, ID::LEFT_TRIGGER},  {13, ID::RIGHT_TRIGGER},  {14, ID::LEFT_SHOULDER}, {15, ID::RIGHT_SHOULDER},
    {16, ID::BACK},          {17, ID::START},          {19, ID::GUIDE},
};

// With no stick statics, getRawID gives -1 for the direction ids 34 to 41, and StickRows::NONE
// keeps getID from looking at whatever sticks the mapping holds.
const MappingTable kNone{.rawIDs = kRawNone, .ids = kIDNone, .idSticks = StickRows::NONE};
// The left stick works one way only: getRawID gives its direction numbers, but getID does not turn
// them back.
const MappingTable kNunchuk{.rawIDs = kRawNunchuk, .ids = kIDNunchuk, .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
                            .idSticks = StickRows::NONE};
const MappingTable kClassic{.rawIDs = kRawClassic, .ids = kIDClassic, .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
                            .rawRightStick = &Raw::RIGHT_ANALOG_STICK, .idSticks = StickRows::BOTH};
// The statics are passed by address, since the sticks may not exist yet when this is set up.
// REMOTE_DPAD is handed over separately because kNone names no stick.
const WiiTables kWii{kNone, kNunchuk, kClassic, &Raw::REMOTE_DPAD, &Raw::LEFT_ANALOG_STICK, &Raw::RIGHT_ANALOG_STICK};

}  // namespace mayflash_rows

// Replaces the table-driven version, which would write the tables' supportsPointer, false by
// default. construct clears the flag before calling this, so the value set here stays, as do the
// sticks that set_attachment chose.
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

const MappingTable& MayflashWiiRemoteMapping::table() const { return mayflash_rows::kWii.forAttachment(attachment); }

// These six use a fixed table, so the rows they search do not depend on the attachment. This one
// still compares against the mapping's current sticks after the rows, so its direction answers
// follow the last set_attachment.
int32_t MayflashWiiRemoteMapping::getIDClassicController(int32_t rawID) const { return mayflash_rows::kClassic.getID(*this, rawID); }
int32_t MayflashWiiRemoteMapping::getIDNunchuk(int32_t rawID) const { return mayflash_rows::kNunchuk.getID(*this, rawID); }
int32_t MayflashWiiRemoteMapping::getIDDefault(int32_t rawID) const { return mayflash_rows::kNone.getID(*this, rawID); }
int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) const { return mayflash_rows::kClassic.getRawID(id); }
int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) const { return mayflash_rows::kNunchuk.getRawID(id); }
int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) const { return mayflash_rows::kNone.getRawID(id); }

GxGamepadAttachment MayflashWiiRemoteMapping::set_attachment(GxGamepadAttachment value) {
  // The new value is passed along because the attachment field still holds the old one until the
  // base call records it.
  mayflash_rows::kWii.setSticks(*this, value);
  return GxGamepadMapping::set_attachment(value);
}

std::optional<std::string> MayflashWiiRemoteMapping::getInputLabel(int32_t id) const {
  // The shared Wii labels depend on the attachment and come first. The base label is the fallback
  // and needs a raw id in the current table.
  if (auto own = WiiRemoteMapping::getWiiInputLabel(id, attachment)) return own;
  return GxGamepadMapping::getInputLabel(id);
}

GX_DEFINE_CLASS(MayflashWiiRemoteMapping, "gx.input.gamepad.mappings.MayflashWiiRemoteMapping") {
  // Only the per-attachment lookups are added here. The general queries are registered by the base
  // and, being virtual, reach this class's overrides.
  c.method("getIDClassicController", &MayflashWiiRemoteMapping::getIDClassicController)
      .method("getIDNunchuk", &MayflashWiiRemoteMapping::getIDNunchuk)
      .method("getIDDefault", &MayflashWiiRemoteMapping::getIDDefault)
      .method("getRawClassicController", &MayflashWiiRemoteMapping::getRawClassicController)
      .method("getRawNunchuk", &MayflashWiiRemoteMapping::getRawNunchuk)
      .method("getRawDefault", &MayflashWiiRemoteMapping::getRawDefault)
      .constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
