#pragma once
// What the two Wii remote mappings share: three tables, one per attachment,
// and the sticks each attachment puts in the mapping. A null attachment
// (possible only through a by-name write) is taken as NONE.
#include "engine/input/gamepad/GxGamepadAttachment.h"
#include "engine/input/gamepad/mappings/MappingTable.h"

namespace gx {

struct WiiTables {
  const MappingTable& none;
  const MappingTable& nunchuk;
  const MappingTable& classic;
  const rt::Ref<GxGamepadAnalogStick>* remoteDpad;
  const rt::Ref<GxGamepadAnalogStick>* leftStick;
  const rt::Ref<GxGamepadAnalogStick>* rightStick;

  const MappingTable& forAttachment(GxGamepadAttachment a) const {
    switch (a) {
      case GxGamepadAttachment::WII_NUNCHUCK: return nunchuk;
      case GxGamepadAttachment::WII_CLASSIC_CONTROLLER: return classic;
      case GxGamepadAttachment::NONE: break;
    }
    return none;
  }
  // The remote's d-pad as left stick without an accessory, the accessory's
  // stick with one; a right stick only on the classic controller.
  void setSticks(GxGamepadMapping& m, GxGamepadAttachment a) const {
    m.leftStick = a == GxGamepadAttachment::NONE ? *remoteDpad : *leftStick;
    m.rightStick = a == GxGamepadAttachment::WII_CLASSIC_CONTROLLER ? *rightStick : nullptr;
  }
};

}  // namespace gx
