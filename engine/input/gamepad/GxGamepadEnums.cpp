// The gamepad layer's enumerations, registered by name.
#include "engine/input/gamepad/GxAnalogToDigitalMode.h"
#include "engine/input/gamepad/GxGamepadAttachment.h"
#include "engine/input/gamepad/GxGamepadDeadZoneMode.h"
#include "engine/input/gamepad/GxGamepadModel.h"
#include "engine/input/gamepad/mappings/Manufacturer.h"

// Ties each enum to a runtime type name and the names of its constants. The names carry no
// numbers, so their order matters: NONE stands third in the attachment list, matching its index 2
// in the enum. The strings do not follow the headers by themselves, so an enumerator added,
// renamed or moved there needs the same change in its list here.
GX_DEFINE_CONSTANT_ENUM(gx::GxGamepadModel, "gx.input.gamepad.GxGamepadModel", "LOGITECH", "OUYA", "PS4", "PSVITA",
                        "XINPUT", "MAYFLASH_WII_REMOTE", "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT",
                        "SWITCH_JOYCON_RIGHT", "UNKNOWN")
GX_DEFINE_CONSTANT_ENUM(gx::GxGamepadAttachment, "gx.input.gamepad.GxGamepadAttachment", "WII_NUNCHUCK",
                        "WII_CLASSIC_CONTROLLER", "NONE")
GX_DEFINE_CONSTANT_ENUM(gx::GxAnalogToDigitalMode, "gx.input.gamepad.GxAnalogToDigitalMode", "BOTH", "ONLY_DIGITAL",
                        "ONLY_ANALOG")
GX_DEFINE_CONSTANT_ENUM(gx::GxGamepadDeadZoneMode, "gx.input.gamepad.GxGamepadDeadZoneMode", "INDEPENDENT_AXES",
                        "CIRCULAR")
GX_DEFINE_CONSTANT_ENUM(gx::Manufacturer, "gx.input.gamepad.mappings.Manufacturer", "GooglePepper", "AdobeWindows",
                        "Unknown")
