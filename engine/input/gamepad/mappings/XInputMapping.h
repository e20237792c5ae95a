#pragma once
// The XInput layout, which is also the kit's own control layout: the mapping
// of every pad whose model has none of its own.
#include "engine/input/gamepad/mappings/GxGamepadMapping.h"

namespace gx {

class XInputMapping : public GxGamepadMapping {
  GX_CLASS(XInputMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t id) const override;
};

}  // namespace gx
