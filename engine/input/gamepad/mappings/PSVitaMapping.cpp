/*
 * Holds the raw ids, input ids and labels of a PS Vita, together with the axes to invert, and
 * passes them to the base class through table(). Guide, stick clicks and triggers have no row in
 * either direction, though both sticks are mapped. The two row lists are exact mirrors and have to
 * be edited together.
 */
#include "engine/input/gamepad/mappings/PSVitaMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/PSVitaID.h"

namespace gx {

namespace psvita_rows {

using ID = GxGamepadInputID;
using Raw = PSVitaID;

// getRawID: input id, raw id (the stick directions come from Raw's sticks).
constexpr MappingRow kRawIDs[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L},
    {ID::RIGHT_SHOULDER, Raw::R},
    {ID::BACK, Raw::SELECT},
    {ID::START, Raw::START},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
};

// getID: raw id, input id (then the stick directions of the mapping's sticks).
constexpr MappingRow kIDs[] = {
    {Raw::X, ID::A},
    {Raw::CIRCLE, ID::B},
    {Raw::SQUARE, ID::X},
    {Raw::TRIANGLE, ID::Y},
    {Raw::L, ID::LEFT_SHOULDER},
    {Raw::R, ID::RIGHT_SHOULDER},
    {Raw::SELECT, ID::BACK},
    {Raw::START, ID::START},
    {Raw::DPAD_UP, ID::DPAD_UP},
    {Raw::DPAD_DOWN, ID::DPAD_DOWN},
    {Raw::DPAD_LEFT, ID::DPAD_LEFT},
    {Raw::DPAD_RIGHT, ID::DPAD_RIGHT},
};

// The shoulders read "l1" and "r1" although their raw ids are L and R. A label here does not show
// that the pad has the input: LEFT_TRIGGER has one but no row in kRawIDs.
constexpr MappingLabel kLabels[] = {
    {ID::A, "x"},
    {ID::B, "circle"},
    {ID::X, "square"},
    {ID::Y, "triangle"},
    {ID::LEFT_SHOULDER, "l1"},
    {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "select"},
    {ID::LEFT_TRIGGER, "l2"},
    {ID::RIGHT_TRIGGER, "r2"},
};

// Axis numbers, not input ids; 0 and 2 are not listed and so are not inverted.
constexpr int32_t kFlipped[] = {1, 3};

// Designated initialisers must follow the member order of MappingTable, so flippedAxes has to stay
// between idSticks and supportsMotion.
const MappingTable kTable{
    .rawIDs = kRawIDs,
    .ids = kIDs,
    .labels = kLabels,
    .rawLeftStick = &Raw::LEFT_ANALOG_STICK,
    .rawRightStick = &Raw::RIGHT_ANALOG_STICK,
    .idSticks = StickRows::BOTH,
    .flippedAxes = kFlipped,
    .supportsMotion = false,
    .supportsPointer = false,
};

}  // namespace psvita_rows

const MappingTable& PSVitaMapping::table() const { return psvita_rows::kTable; }

GX_DEFINE_CLASS(PSVitaMapping, "gx.input.gamepad.mappings.PSVitaMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
