/*
 * Gives the line and gradient style enums their runtime names. Each list of strings keeps the
 * order of the enumerators in the header, default first, so a new value goes at the same position
 * in both.
 */
#include "platform/bitmap/GraphicsStyles.h"

GX_DEFINE_ENUM(platform::CapsStyle, "stagekit.display.CapsStyle", "ROUND", "NONE", "SQUARE")
GX_DEFINE_ENUM(platform::JointStyle, "stagekit.display.JointStyle", "ROUND", "BEVEL", "MITER")
GX_DEFINE_ENUM(platform::LineScaleMode, "stagekit.display.LineScaleMode", "NORMAL", "NONE", "VERTICAL", "HORIZONTAL")
GX_DEFINE_ENUM(platform::GradientType, "stagekit.display.GradientType", "LINEAR", "RADIAL")
GX_DEFINE_ENUM(platform::SpreadMethod, "stagekit.display.SpreadMethod", "PAD", "REFLECT", "REPEAT")
GX_DEFINE_ENUM(platform::InterpolationMethod, "stagekit.display.InterpolationMethod", "RGB", "LINEAR_RGB")
