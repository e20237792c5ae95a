#pragma once
// A right Joy-Con held on its own: its one stick is reported as the left
// stick, its side buttons as the shoulders.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class SwitchJoyconRightMapping : public GxTableMapping {
  GX_CLASS(SwitchJoyconRightMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
