#pragma once
// The XInput layout, which is also the kit's own control layout: the mapping
// of every pad whose model has none of its own. XInput pads have no guide
// input (XInputID.GUIDE is -1), so GUIDE has no row.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class XInputMapping : public GxTableMapping {
  GX_CLASS(XInputMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
