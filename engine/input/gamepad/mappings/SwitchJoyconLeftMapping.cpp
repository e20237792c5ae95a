/*
 * Maps a single left Joy-Con onto the engine's input ids and back, with labels that name the
 * physical buttons. The arrows are used up as face buttons, DOWN as A, RIGHT as B, LEFT as X and
 * UP as Y, so there are no DPAD rows. SL and SR take the shoulder ids, which leaves L to EXTRA_0,
 * while ZL is the left trigger.
 */
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"

namespace gx {

namespace switch_joycon_left_rows {

using ID = GxGamepadInputID;
using Raw = SwitchJoyconLeftID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::DOWN},
    {ID::B, Raw::RIGHT},
    {ID::X, Raw::LEFT},
    {ID::Y, Raw::UP},
    {ID::LEFT_SHOULDER, Raw::SL},
    {ID::RIGHT_SHOULDER, Raw::SR},
    {ID::START, Raw::MINUS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::LEFT_TRIGGER, Raw::ZL},
    {ID::EXTRA_0, Raw::L},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::DOWN, ID::A},
    {Raw::RIGHT, ID::B},
    {Raw::LEFT, ID::X},
    {Raw::UP, ID::Y},
    {Raw::SL, ID::LEFT_SHOULDER},
    {Raw::SR, ID::RIGHT_SHOULDER},
    {Raw::MINUS, ID::START},
    {Raw::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {Raw::ZL, ID::LEFT_TRIGGER},
    {Raw::L, ID::EXTRA_0},
};

// The label follows the button, not the input id: ID::START reads "minus" because MINUS stands
// behind it.
constexpr MappingLabel kLabels[] = {
    {ID::A, "down"},
    {ID::B, "right"},
    {ID::X, "left"},
    {ID::Y, "up"},
    {ID::LEFT_SHOULDER, "sl"},
    {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "minus"},
    {ID::LEFT_TRIGGER, "zl"},
    {ID::EXTRA_0, "l"},
};

// The null right stick and LEFT_ONLY belong together: the first covers getRawID, the second getID.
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

}  // namespace switch_joycon_left_rows

// Static storage keeps this reference valid for the callers in the base class.
const MappingTable& SwitchJoyconLeftMapping::table() const { return switch_joycon_left_rows::kTable; }

GX_DEFINE_CLASS(SwitchJoyconLeftMapping, "gx.input.gamepad.mappings.SwitchJoyconLeftMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
