/*
 * Registers two interfaces that have no operations to list.
 */
#include "engine/core/IGxBasic.h"

#include "engine/core/IGxSprite.h"

namespace gx {

GX_DEFINE_CLASS(IGxBasic, "gx.IGxBasic") {}
GX_DEFINE_CLASS(IGxSprite, "gx.IGxSprite") {}

}  // namespace gx
