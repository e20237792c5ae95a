/*
 * Registers the tilemap auto-tiling modes by name, in enum order.
 */
#include "engine/render/GxTilemapAutoTiling.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxTilemapAutoTiling, "gx.tile.GxTilemapAutoTiling", "OFF", "AUTO", "ALT", "FULL")
