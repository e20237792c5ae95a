#pragma once
// A Wii remote connected directly. Its raw numbers mean different buttons
// with each attachment, so the mapping holds one table per attachment and
// answers from the one its `attachment` names at the time of the call;
// set_attachment also swaps the sticks (WiiTables.h).
#include "engine/input/gamepad/mappings/GxTableMapping.h"

namespace gx {

class WiiRemoteMapping : public GxTableMapping {
  GX_CLASS(WiiRemoteMapping, GxGamepadMapping)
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

  // The Wii's own labels: minus, plus and home whatever the attachment, then
  // the attachment's column; none where the base table answers.
  static std::optional<std::string> getWiiInputLabel(int32_t id, GxGamepadAttachment attachment);
  static std::optional<std::string> getLabelClassicController(int32_t id);
  static std::optional<std::string> getLabelNunchuk(int32_t id);
  static std::optional<std::string> getLabelDefault(int32_t id);

 protected:
  const MappingTable& table() const override;
};

}  // namespace gx
