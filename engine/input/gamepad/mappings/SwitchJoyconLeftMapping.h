#pragma once
// A left Joy-Con held on its own: its one stick is the left stick, its arrow
// buttons the face buttons, its side buttons the shoulders.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class SwitchJoyconLeftMapping : public GxTableMapping {
  GX_CLASS(SwitchJoyconLeftMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
