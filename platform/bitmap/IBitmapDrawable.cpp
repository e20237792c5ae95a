/*
 * Defines the drawable interface's runtime class under its qualified name, registering no members.
 */
#include "platform/bitmap/IBitmapDrawable.h"

namespace platform {

GX_DEFINE_CLASS(IBitmapDrawable, "stagekit.display.IBitmapDrawable") {}

}  // namespace platform
