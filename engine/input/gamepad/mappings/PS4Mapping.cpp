/*
 * Describes a PS4 pad as constant data: the raw id behind an input id, the way back, and the names
 * of the buttons. ID::X and Raw::X are different buttons, which is easy to miss when editing rows:
 * getRawID(ID::X) gives Raw::SQUARE, while getID(Raw::X) gives ID::A. The class leaves the lookups
 * to its base and only hands over the table.
 */
#include "engine/input/gamepad/mappings/PS4Mapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/PS4ID.h"

namespace gx {

namespace ps4_rows {

using ID = GxGamepadInputID;
using Raw = PS4ID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L1},
    {ID::RIGHT_SHOULDER, Raw::R1},
    {ID::BACK, Raw::SHARE},
    {ID::START, Raw::OPTIONS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::PS},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::L2},
    {ID::RIGHT_TRIGGER, Raw::R2},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::X, ID::A},
    {Raw::CIRCLE, ID::B},
    {Raw::SQUARE, ID::X},
    {Raw::TRIANGLE, ID::Y},
    {Raw::L1, ID::LEFT_SHOULDER},
    {Raw::R1, ID::RIGHT_SHOULDER},
    {Raw::SHARE, ID::BACK},
    {Raw::OPTIONS, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {Raw::PS, ID::GUIDE},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
};

// Keyed by input id, not raw id, so "x" belongs to ID::A and ID::X reads "square". The d-pad and
// the stick clicks have no entry.
constexpr MappingLabel kLabels[] = {
    {ID::A, "x"},
    {ID::B, "circle"},
    {ID::X, "square"},
    {ID::Y, "triangle"},
    {ID::LEFT_SHOULDER, "l1"},
    {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "share"},
    {ID::START, "options"},
    {ID::GUIDE, "ps"},
    {ID::LEFT_TRIGGER, "l2"},
    {ID::RIGHT_TRIGGER, "r2"},
};

// With BOTH, getID covers the directions of two sticks beyond the fixed rows, so the sticks need
// no rows in kIDs.
const MappingTable kTable{
    .rawIDs = kRawIDs,
    .ids = kIDs,
    .labels = kLabels,
    .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
    .rawRightStick = &Raw::RIGHT_ANALOG_STICK,
    .idSticks = StickRows::BOTH,
    .supportsMotion = true,
    .supportsPointer = true,
};

}  // namespace ps4_rows

// Returns a reference to one static table, so instances share it and hold no copy.
const MappingTable& PS4Mapping::table() const { return ps4_rows::kTable; }

GX_DEFINE_CLASS(PS4Mapping, "gx.input.gamepad.mappings.PS4Mapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
