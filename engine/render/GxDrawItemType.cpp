/*
 * Ties each enumerator to its runtime name, in declaration order.
 */
#include "engine/render/GxDrawItemType.h"

GX_DEFINE_ENUM(gx::GxDrawItemType, "gx.graphics.tile.GxDrawItemType", "TILES", "TRIANGLES")
