#pragma once
// A PS4 pad. The triggers have raw ids but no getID rows, so a trigger never
// answers a first-pressed query; the pad claims motion and pointer support
// without raw ids for either.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class PS4Mapping : public GxTableMapping {
  GX_CLASS(PS4Mapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
