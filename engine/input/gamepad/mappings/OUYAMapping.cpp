/*
 * Supplies the constant data that ties an OUYA pad's raw ids to the engine's input ids in both
 * directions, plus labels for some of its buttons. The class adds no lookup of its own; it hands
 * the data to its base through table(). The two row lists mirror each other, triggers included, so
 * a button added or moved in one has to change in the other: ID::X gives Raw::U, and Raw::U gives
 * ID::X back.
 */
#include "engine/input/gamepad/mappings/OUYAMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/OUYAID.h"

namespace gx {

namespace ouya_rows {

using ID = GxGamepadInputID;
using Raw = OUYAID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::O},
    {ID::B, Raw::A},
    {ID::X, Raw::U},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::O, ID::A},
    {Raw::A, ID::B},
    {Raw::U, ID::X},
    {Raw::Y, ID::Y},
    {Raw::LB, ID::LEFT_SHOULDER},
    {Raw::RB, ID::RIGHT_SHOULDER},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {Raw::HOME, ID::GUIDE},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
    {Raw::LEFT_TRIGGER, ID::LEFT_TRIGGER},
    {Raw::RIGHT_TRIGGER, ID::RIGHT_TRIGGER},
};

// Shoulders, triggers, stick clicks and the d-pad have no entry, so this list offers no label for
// them.
constexpr MappingLabel kLabels[] = {
    {ID::A, "o"},
    {ID::B, "a"},
    {ID::X, "u"},
    {ID::Y, "y"},
    {ID::GUIDE, "home"},
};

// The sticks are given by address, so building this constant does not read the stick objects.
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

}  // namespace ouya_rows

// The table has static storage, so the reference stays valid and instances share it.
const MappingTable& OUYAMapping::table() const { return ouya_rows::kTable; }

GX_DEFINE_CLASS(OUYAMapping, "gx.input.gamepad.mappings.OUYAMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
