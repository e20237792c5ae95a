/*
 * Maps a single right Joy-Con onto the engine's input ids and back. With the side rail turned up,
 * A sits at the bottom, X at the right, B at the left and Y at the top, so B and X trade places
 * while A and Y keep their names: getRawID(ID::B) gives Raw::X. PLUS is START, and there are no
 * rows for BACK, the d-pad or the left trigger.
 */
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"

namespace gx {

namespace switch_joycon_right_rows {

using ID = GxGamepadInputID;
using Raw = SwitchJoyconRightID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::X},
    {ID::X, Raw::B},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::SL},
    {ID::RIGHT_SHOULDER, Raw::SR},
    {ID::START, Raw::PLUS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::RIGHT_TRIGGER, Raw::ZR},
    {ID::EXTRA_0, Raw::R},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::A, ID::A},
    {Raw::X, ID::B},
    {Raw::B, ID::X},
    {Raw::Y, ID::Y},
    {Raw::SL, ID::LEFT_SHOULDER},
    {Raw::SR, ID::RIGHT_SHOULDER},
    {Raw::PLUS, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::HOME, ID::GUIDE},
    {Raw::ZR, ID::RIGHT_TRIGGER},
    {Raw::R, ID::EXTRA_0},
};

// These name the button as printed, so ID::B reads "x" and ID::X reads "b"; a change to the face
// rows has to be repeated here.
constexpr MappingLabel kLabels[] = {
    {ID::A, "a"},
    {ID::B, "x"},
    {ID::X, "b"},
    {ID::Y, "y"},
    {ID::LEFT_SHOULDER, "sl"},
    {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "r"},
};

// The one stick fills the left slot; the right one is null for getRawID and left out of getID by
// LEFT_ONLY.
const MappingTable kTable{
    .rawIDs = kRawIDs,
    .ids = kIDs,
    .labels = kLabels,
    .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
    .rawRightStick = nullptr,
    .idSticks = StickRows::LEFT_ONLY,
    .supportsMotion = true,
    .supportsPointer = false,
};

}  // namespace switch_joycon_right_rows

const MappingTable& SwitchJoyconRightMapping::table() const { return switch_joycon_right_rows::kTable; }

GX_DEFINE_CLASS(SwitchJoyconRightMapping, "gx.input.gamepad.mappings.SwitchJoyconRightMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
