/*
 * Lists the raw ids of an XInput pad against the engine's input ids, once for each direction of
 * lookup, and hands both lists to the base class through table(). Apart from LB and RB for the
 * shoulders, the names on the two sides are the same, yet they come from two separate id sets, so
 * a row's order still matters: kRawIDs starts with the input id and kIDs with the raw id. There is
 * no GUIDE row in either list.
 */
#include "engine/input/gamepad/mappings/XInputMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/XInputID.h"

namespace gx {

namespace xinput_rows {

using ID = GxGamepadInputID;
using Raw = XInputID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::B},
    {ID::X, Raw::X},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::BACK, Raw::BACK},
    {ID::START, Raw::START},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::A, ID::A},
    {Raw::B, ID::B},
    {Raw::X, ID::X},
    {Raw::Y, ID::Y},
    {Raw::LB, ID::LEFT_SHOULDER},
    {Raw::RB, ID::RIGHT_SHOULDER},
    {Raw::BACK, ID::BACK},
    {Raw::START, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
    {Raw::LEFT_TRIGGER, ID::LEFT_TRIGGER},
    {Raw::RIGHT_TRIGGER, ID::RIGHT_TRIGGER},
};

// An empty span rather than an array, since C++ does not allow an array of no elements; this table
// therefore adds no label of its own.
constexpr std::span<const MappingLabel> kLabels;

// The triggers are covered by fixed rows in both lists, so the stick settings here concern only
// the two analog sticks.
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

}  // namespace xinput_rows

// Hands out the shared static table, which needs no cleanup by the caller.
const MappingTable& XInputMapping::table() const { return xinput_rows::kTable; }

// The optional attachment matches construct() in the header, which passes it on to
// GxGamepadMapping; this pad's table does not depend on it.
GX_DEFINE_CLASS(XInputMapping, "gx.input.gamepad.mappings.XInputMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
