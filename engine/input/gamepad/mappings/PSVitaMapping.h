#pragma once
// A PS Vita, reached only by setting a pad's model: both vertical stick axes
// read inverted. It labels the triggers it does not have.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class PSVitaMapping : public GxTableMapping {
  GX_CLASS(PSVitaMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
