/*
 * Holds the Logitech mapping as constant data: a row list for each lookup direction, the pad's own
 * labels, and a table that ties them to the raw-id class's sticks. LogitechMapping only hands out
 * that table, and the queries inherited from GxTableMapping do the work. The row lists are
 * separate, so a changed button must be edited in both, and in the labels if its printed number
 * changes.
 */
#include "engine/input/gamepad/mappings/LogitechMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/LogitechID.h"

namespace gx {

namespace logitech_rows {

using ID = GxGamepadInputID;
using Raw = LogitechID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::TWO},
    {ID::B, Raw::THREE},
    {ID::X, Raw::ONE},
    {ID::Y, Raw::FOUR},
    {ID::LEFT_SHOULDER, Raw::FIVE},
    {ID::RIGHT_SHOULDER, Raw::SIX},
    {ID::BACK, Raw::NINE},
    {ID::START, Raw::TEN},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::LOGITECH},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::SEVEN},
    {ID::RIGHT_TRIGGER, Raw::EIGHT},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::TWO, ID::A},
    {Raw::THREE, ID::B},
    {Raw::ONE, ID::X},
    {Raw::FOUR, ID::Y},
    {Raw::FIVE, ID::LEFT_SHOULDER},
    {Raw::SIX, ID::RIGHT_SHOULDER},
    {Raw::NINE, ID::BACK},
    {Raw::TEN, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {Raw::LOGITECH, ID::GUIDE},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
    {Raw::SEVEN, ID::LEFT_TRIGGER},
    {Raw::EIGHT, ID::RIGHT_TRIGGER},
};

// These labels win over the base ones: BACK shows 9 because its raw id is NINE. Stick clicks and
// the d-pad have no row here and fall back to the base labels.
constexpr MappingLabel kLabels[] = {
    {ID::A, "2"},
    {ID::B, "3"},
    {ID::X, "1"},
    {ID::Y, "4"},
    {ID::LEFT_SHOULDER, "5"},
    {ID::RIGHT_SHOULDER, "6"},
    {ID::BACK, "9"},
    {ID::START, "10"},
    {ID::GUIDE, "logitech"},
    {ID::LEFT_TRIGGER, "7"},
    {ID::RIGHT_TRIGGER, "8"},
};

// The table holds the addresses of the stick statics, not the sticks, so it can be set up before
// initStatics has made them.
const MappingTable kTable{
    .rawIDs = kRawIDs,
    .ids = kIDs,
    .labels = kLabels,
    .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
    .rawRightStick = &Raw::RIGHT_ANALOG_STICK,
    .idSticks = StickRows::BOTH,
    .supportsMotion = false,
    .supportsPointer = false,
};

}  // namespace logitech_rows

// The attachment plays no part in the choice.
const MappingTable& LogitechMapping::table() const { return logitech_rows::kTable; }

GX_DEFINE_CLASS(LogitechMapping, "gx.input.gamepad.mappings.LogitechMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
