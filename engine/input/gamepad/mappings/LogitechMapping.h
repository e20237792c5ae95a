#pragma once
// A Logitech pad in its own numbering (buttons as printed, from 0). The
// kit's layout does not match it, so the gamepad gives LOGITECH pads the
// XInput mapping; this one is reached by name.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class LogitechMapping : public GxTableMapping {
  GX_CLASS(LogitechMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
