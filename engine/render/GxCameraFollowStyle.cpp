/*
 * Gives the enum its runtime name and its constructors' names, in declaration order.
 */
#include "engine/render/GxCameraFollowStyle.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxCameraFollowStyle, "gx.GxCameraFollowStyle", "LOCKON", "PLATFORMER", "TOPDOWN",
                        "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE")
