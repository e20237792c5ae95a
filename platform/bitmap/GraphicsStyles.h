#pragma once
// The display kit's line and gradient style names. The kit's default comes
// first in each, so a missing (null) value reads as the default.
#include "runtime/Enum.h"

namespace platform {

enum class CapsStyle { ROUND, NONE, SQUARE };
enum class JointStyle { ROUND, BEVEL, MITER };
// How strokes scale with the drawing's transform: NORMAL scales them, NONE
// keeps them in destination pixels; VERTICAL and HORIZONTAL scale like NORMAL.
enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };
enum class GradientType { LINEAR, RADIAL };
enum class SpreadMethod { PAD, REFLECT, REPEAT };
// RGB interpolates the stored colours; LINEAR_RGB interpolates in linear light.
enum class InterpolationMethod { RGB, LINEAR_RGB };

}  // namespace platform

GX_DECLARE_ENUM(platform::CapsStyle)
GX_DECLARE_ENUM(platform::JointStyle)
GX_DECLARE_ENUM(platform::LineScaleMode)
GX_DECLARE_ENUM(platform::GradientType)
GX_DECLARE_ENUM(platform::SpreadMethod)
GX_DECLARE_ENUM(platform::InterpolationMethod)
