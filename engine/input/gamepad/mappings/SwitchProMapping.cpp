/*
 * Ties a Switch Pro controller's raw ids to the engine's input ids, both ways, and gives the
 * labels for its buttons. A and B are crossed, and so are X and Y, in three places that have to
 * agree: getRawID(ID::A) gives Raw::B, getID(Raw::B) gives ID::A, and the label of ID::A is "b".
 * Crossing only one of them would make a press, its query and its on-screen name point at
 * different buttons. The base class does the lookups on the table it gets from table().
 */
#include "engine/input/gamepad/mappings/SwitchProMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchProID.h"

namespace gx {

namespace switch_pro_rows {

using ID = GxGamepadInputID;
using Raw = SwitchProID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::B},
    {ID::B, Raw::A},
    {ID::X, Raw::Y},
    {ID::Y, Raw::X},
    {ID::LEFT_SHOULDER, Raw::L},
    {ID::RIGHT_SHOULDER, Raw::R},
    {ID::BACK, Raw::MINUS},
    {ID::START, Raw::PLUS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::ZL},
    {ID::RIGHT_TRIGGER, Raw::ZR},
    {ID::EXTRA_0, Raw::CAPTURE},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::B, ID::A},
    {Raw::A, ID::B},
    {Raw::Y, ID::X},
    {Raw::X, ID::Y},
    {Raw::L, ID::LEFT_SHOULDER},
    {Raw::R, ID::RIGHT_SHOULDER},
    {Raw::MINUS, ID::BACK},
    {Raw::PLUS, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {Raw::HOME, ID::GUIDE},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
    {Raw::ZL, ID::LEFT_TRIGGER},
    {Raw::ZR, ID::RIGHT_TRIGGER},
    {Raw::CAPTURE, ID::EXTRA_0},
};

// The stick clicks and the d-pad have no entry. EXTRA_0 stands for another button on other pads,
// so its label has to come from the pad's own list: here it is "capture".
constexpr MappingLabel kLabels[] = {
    {ID::A, "b"},
    {ID::B, "a"},
    {ID::X, "y"},
    {ID::Y, "x"},
    {ID::LEFT_SHOULDER, "l"},
    {ID::RIGHT_SHOULDER, "r"},
    {ID::BACK, "minus"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::LEFT_TRIGGER, "zl"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "capture"},
};

// Motion is claimed though no tilt row or motion axis is listed here.
const MappingTable kTable{
    .rawIDs = kRawIDs,
    .ids = kIDs,
    .labels = kLabels,
    .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
    .rawRightStick = &Raw::RIGHT_ANALOG_STICK,
    .idSticks = StickRows::BOTH,
    .supportsMotion = true,
    .supportsPointer = false,
};

}  // namespace switch_pro_rows

// One static table serves the instances, so nothing in it may depend on a particular pad.
const MappingTable& SwitchProMapping::table() const { return switch_pro_rows::kTable; }

GX_DEFINE_CLASS(SwitchProMapping, "gx.input.gamepad.mappings.SwitchProMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
