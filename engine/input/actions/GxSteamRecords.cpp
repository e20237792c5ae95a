/*
 * Registers the two controller service records with the runtime, so that their fields can be
 * reached by name.
 */
#include "engine/input/actions/GxSteamRecords.h"

namespace gx {

GX_DEFINE_CLASS(GxSteamControllerMetadata, "gx.input.actions._GxSteamController.GxSteamControllerMetadata") {
  c.field("handle", &GxSteamControllerMetadata::handle)
      .field("actionSet", &GxSteamControllerMetadata::actionSet)
      .field("active", &GxSteamControllerMetadata::active)
      .field("connected", &GxSteamControllerMetadata::connected)
      .constructor<>();
}

// The two constructor flags go in the order of construct: bActive first, then bState.
GX_DEFINE_CLASS(DigitalActionData, "gx.input.actions._GxSteamController.DigitalActionData") {
  c.field("bActive", &DigitalActionData::bActive)
      .field("bState", &DigitalActionData::bState)
      .constructor<bool, bool>();
}

}  // namespace gx
