#pragma once
// A Switch Pro controller. Face buttons go by position (the bottom one, B, is
// A) and are labelled as printed.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class SwitchProMapping : public GxTableMapping {
  GX_CLASS(SwitchProMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
