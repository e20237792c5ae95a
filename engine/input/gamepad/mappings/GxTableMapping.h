#pragma once
// The C++ base of the model mappings: every query answered from the model's
// MappingTable (MappingTable.h). It has no record of its own; each model
// registers GxGamepadMapping as its base, so by name a model is a direct
// subclass of the mapping base.
#include "engine/input/gamepad/mappings/GxGamepadMapping.h"
#include "engine/input/gamepad/mappings/MappingTable.h"

namespace gx {

class GxTableMapping : public GxGamepadMapping {
 public:
  void initValues() override { table().initValues(*this); }
  int32_t getID(int32_t rawID) const override { return table().getID(*this, rawID); }
  int32_t getRawID(int32_t id) const override { return table().getRawID(id); }
  bool isAxisFlipped(int32_t axisID) const override { return table().isAxisFlipped(axisID); }
  bool isAxisForMotion(int32_t axisID) const override { return table().isAxisForMotion(axisID); }
  // The model's own label rows first, then the base table through getRawID.
  std::optional<std::string> getInputLabel(int32_t id) const override {
    if (const char* own = table().ownLabel(id)) return std::string(own);
    return GxGamepadMapping::getInputLabel(id);
  }

 protected:
  // The table that answers now (the Wii mappings choose by attachment).
  virtual const MappingTable& table() const = 0;
};

}  // namespace gx
