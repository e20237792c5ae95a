#pragma once
// The border a text sprite paints under its glyphs. Members are shared
// values compared by identity; by name they print "GxTextBorderStyle.NONE"
// and take no parameters.
#include "runtime/Enum.h"

namespace gx {

enum class GxTextBorderStyle {
  NONE,          // no border
  SHADOW,        // copies stepped down and right under the glyphs
  OUTLINE,       // rings of eight copies around the glyphs
  OUTLINE_FAST,  // rings of four diagonal copies
};

}  // namespace gx

GX_DECLARE_ENUM(gx::GxTextBorderStyle)
