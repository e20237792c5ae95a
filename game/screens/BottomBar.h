#pragma once
// The options screens' bottom bar: a line of text over a half-black band,
// both starting below the screen and springing up to rest above its bottom
// edge. The text is pinned to the screen; its font is "VCR OSD Mono".
#include <string>

#include "engine/core/GxState.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"

namespace game {

struct BottomBar {
  rt::Ref<gx::GxText> text;
  rt::Ref<gx::GxSprite> band;
};

// How far inside its place the bar rests: a screen whose cameras zoom in on
// its beats keeps it whole at their largest zoom.
struct BarInset {
  double left = 0, bottom = 0;
};

// Adds the band, then the text, to the state and starts their tweens.
BottomBar addBottomBar(gx::GxState& state, const std::string& text, BarInset inset = {});

}  // namespace game
