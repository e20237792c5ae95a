#pragma once
// A Wii remote through the Mayflash adapter: the Wii remote's scheme with
// the adapter's numbers. It labels as WiiRemoteMapping does, flips no axis
// and reports no tilt, but reports the nunchuk's pointer.
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class MayflashWiiRemoteMapping : public GxTableMapping {
  GX_CLASS(MayflashWiiRemoteMapping, GxGamepadMapping)
 public:
  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt) {
    GxGamepadMapping::construct(attachment0);
  }
  void initValues() override;
  int32_t getIDClassicController(int32_t rawID) const;
  int32_t getIDNunchuk(int32_t rawID) const;
  int32_t getIDDefault(int32_t rawID) const;
  int32_t getRawClassicController(int32_t id) const;
  int32_t getRawNunchuk(int32_t id) const;
  int32_t getRawDefault(int32_t id) const;
  GxGamepadAttachment set_attachment(GxGamepadAttachment value) override;
  std::optional<std::string> getInputLabel(int32_t id) const override;

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
