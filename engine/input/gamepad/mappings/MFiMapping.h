#pragma once
// An MFi pad: the PS4's getID rows (so the triggers, too, have no getID row)
// with sticks on 21 to 28, and only the base labels.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class MFiMapping : public GxTableMapping {
  GX_CLASS(MFiMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
