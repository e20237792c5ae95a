/*
 * Registers the loading record by name, with its two byte counts as fields.
 */
#include "platform/display/LoaderInfo.h"

namespace platform {

GX_DEFINE_CLASS(LoaderInfo, "stagekit.display.LoaderInfo") {
  c.field("bytesLoaded", &LoaderInfo::bytesLoaded).field("bytesTotal", &LoaderInfo::bytesTotal);
}

}  // namespace platform
