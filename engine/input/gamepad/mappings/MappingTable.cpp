/*
 * Answers mapping queries by linear search through a model's rows, with stick directions handled
 * apart from them. getRawID tries the direction ranges first and reads the raw-id class's statics,
 * while getID tries the rows first and then the mapping's own sticks. initValues joins the two by
 * giving the mapping the sticks the statics hold at that moment.
 */
#include "engine/input/gamepad/mappings/MappingTable.h"

#include <algorithm>

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/mappings/GxGamepadMapping.h"

namespace gx {

using ID = GxGamepadInputID;

namespace {

std::optional<int32_t> lookUp(std::span<const MappingRow> rows, int32_t from) {
  // The first match wins, so row order matters if a number appears twice.
  for (const MappingRow& r : rows)
    if (r.from == from) return r.to;
  return std::nullopt;
}

const GxGamepadAnalogStick* stickOf(const rt::Ref<GxGamepadAnalogStick>* slot) { return slot ? slot->get() : nullptr; }

int32_t directionID(const GxGamepadAnalogStick* s, int32_t rawID, int32_t up) {
  // The ids run up, right, down, left from `up`; the comparison order is
  // up, down, left, right.
  if (!s) return ID::NONE;
  // For the left stick, whose ids start at 34, a match on rawLeft gives 34 + 3 = 37.
  if (rawID == s->rawUp) return up;
  if (rawID == s->rawDown) return up + 2;
  if (rawID == s->rawLeft) return up + 3;
  if (rawID == s->rawRight) return up + 1;
  return ID::NONE;
}

int32_t directionRawID(const GxGamepadAnalogStick* s, int32_t offset) {
  if (!s) return -1;
  // Callers pass only 0 to 3, so default means left: id 37 gives offset 37 - 34 = 3.
  switch (offset) {  // up, right, down, left
    case 0: return s->rawUp;
    case 1: return s->rawRight;
    case 2: return s->rawDown;
    default: return s->rawLeft;
  }
}

bool contains(std::span<const int32_t> list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

int32_t stickDirectionID(const GxGamepadAnalogStick* left, const GxGamepadAnalogStick* right, int32_t rawID) {
  const int32_t id = directionID(left, rawID, ID::LEFT_STICK_DIGITAL_UP);
  return id != ID::NONE ? id : directionID(right, rawID, ID::RIGHT_STICK_DIGITAL_UP);
}

int32_t MappingTable::getRawID(int32_t id) const {
  // Direction ids never reach the rows, so without such a stick the answer is -1.
  if (id >= ID::LEFT_STICK_DIGITAL_UP && id <= ID::LEFT_STICK_DIGITAL_LEFT)
    return directionRawID(stickOf(rawLeftStick), id - ID::LEFT_STICK_DIGITAL_UP);
  if (id >= ID::RIGHT_STICK_DIGITAL_UP && id <= ID::RIGHT_STICK_DIGITAL_LEFT)
    return directionRawID(stickOf(rawRightStick), id - ID::RIGHT_STICK_DIGITAL_UP);
  return lookUp(rawIDs, id).value_or(-1);
}

int32_t MappingTable::getID(const GxGamepadMapping& mapping, int32_t rawID) const {
  // A raw number held by both a row and a stick direction is read as the row's input.
  if (std::optional<int32_t> fixed = lookUp(ids, rawID)) return *fixed;
  switch (idSticks) {
    case StickRows::BOTH: return stickDirectionID(mapping.leftStick.get(), mapping.rightStick.get(), rawID);
    case StickRows::LEFT_ONLY: return stickDirectionID(mapping.leftStick.get(), nullptr, rawID);
    case StickRows::NONE: break;
  }
  return ID::NONE;
}

const char* findLabel(std::span<const MappingLabel> labels, int32_t id) {
  for (const MappingLabel& l : labels)
    if (l.id == id) return l.label;
  return nullptr;
}

const char* MappingTable::ownLabel(int32_t id) const { return findLabel(labels, id); }

bool MappingTable::isAxisFlipped(int32_t axis) const { return contains(flippedAxes, axis); }
bool MappingTable::isAxisForMotion(int32_t axis) const { return contains(motionAxes, axis); }

void MappingTable::initValues(GxGamepadMapping& mapping) const {
  // A null slot leaves the mapping's stick as it was, whereas the two flags are always
  // overwritten.
  if (rawLeftStick) mapping.leftStick = *rawLeftStick;
  if (rawRightStick) mapping.rightStick = *rawRightStick;
  mapping.supportsMotion = supportsMotion;
  mapping.supportsPointer = supportsPointer;
}

}  // namespace gx
