#pragma once
// One controller model's tables as plain data, and the one code path that
// answers a mapping's queries from them. A model is a MappingTable beside its
// mapping class, laid out like the model's documented tables so that each row
// can be checked by eye; the mapping's overrides only pick the table.
//
// getRawID rows and getID rows are kept apart because they are not inverses
// everywhere (triggers without a getID row, sticks a mode does not read back,
// axes that are no buttons). The stick directions are not in the rows:
// getRawID reads the raw-id class's stick statics at call time, getID the
// mapping's own sticks, so replacing a static by name takes effect as
// documented for each direction.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class GxGamepadMapping;

struct MappingRow {
  int32_t from;
  int32_t to;
};

struct MappingLabel {
  int32_t id;
  const char* label;
};

// The label of an id in a list of label rows, or null.
const char* findLabel(std::span<const MappingLabel> labels, int32_t id);

// The stick-direction rule of getID: the raw id against the left stick's
// up, down, left and right, then the right stick's; NONE when neither
// (or a null stick) holds it.
int32_t stickDirectionID(const GxGamepadAnalogStick* left, const GxGamepadAnalogStick* right, int32_t rawID);

// Which of the mapping's sticks getID consults after the fixed rows.
enum class StickRows { BOTH, LEFT_ONLY, NONE };

struct MappingTable {
  std::span<const MappingRow> rawIDs{};  // input id -> raw id (getRawID), sticks aside
  std::span<const MappingRow> ids{};     // raw id -> input id (getID), sticks aside
  std::span<const MappingLabel> labels{};  // answered without getRawID
  // The raw-id class's stick statics that getRawID reads for the ids 34 to
  // 41; null where the model (or mode) has no such stick.
  const rt::Ref<GxGamepadAnalogStick>* rawLeftStick = nullptr;
  const rt::Ref<GxGamepadAnalogStick>* rawRightStick = nullptr;
  StickRows idSticks = StickRows::BOTH;
  std::span<const int32_t> flippedAxes{};
  std::span<const int32_t> motionAxes{};
  bool supportsMotion = false;
  bool supportsPointer = false;

  int32_t getRawID(int32_t id) const;
  int32_t getID(const GxGamepadMapping& mapping, int32_t rawID) const;
  // The model's own label, or none (the caller falls back to the base).
  const char* ownLabel(int32_t id) const;
  bool isAxisFlipped(int32_t axis) const;
  bool isAxisForMotion(int32_t axis) const;
  // The usual initValues: the raw-id class's sticks and the support flags.
  void initValues(GxGamepadMapping& mapping) const;
};

}  // namespace gx
