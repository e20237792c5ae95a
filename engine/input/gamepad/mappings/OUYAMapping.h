#pragma once
// An OUYA pad: no back or start, and a home button reported as a key code.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class OUYAMapping : public GxTableMapping {
  GX_CLASS(OUYAMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
