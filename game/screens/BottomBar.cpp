/*
 * Builds a caption and the dark band behind it just under the screen, then sends both to the same
 * resting height with equal tweens, so they move as one.
 */
#include "game/screens/BottomBar.h"

#include "engine/core/GxG.h"
#include "engine/render/GxTextBorderStyle.h"
#include "game/screens/FieldTween.h"

namespace game {

namespace {

constexpr gx::GxColor WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor BLACK = int32_t(0xFF000000);
constexpr double BELOW = 40;  // where it starts, under the screen
constexpr double REST = 18;   // where it settles, above the bottom edge
constexpr double SECONDS = 2;
constexpr double BAND_ALPHA = 0.5;

}  // namespace

BottomBar addBottomBar(gx::GxState& state, const std::string& text, BarInset inset) {
  const double below = gx::GxG::height + BELOW;
  BottomBar bar;
  bar.text = rt::New<gx::GxText>(5 + inset.left, below, 0, text, 12);
  bar.text->scrollFactor->set(0, 0);
  bar.text->setFormat(std::string("VCR OSD Mono"), 16, WHITE, std::string("left"), gx::GxTextBorderStyle::OUTLINE,
                      BLACK);
  bar.band = rt::New<gx::GxSprite>(-30, below);
  // The band is measured from the text, so the font and size must be set first. A caption 300 wide
  // gives a band 1200 wide.
  bar.band->makeGraphic(int32_t(bar.text->get_width() + 900), int32_t(bar.text->get_height() + 600), BLACK);
  bar.band->set_alpha(BAND_ALPHA);
  state.add(bar.band);
  state.add(bar.text);
  // On a screen 720 high with no inset, both go from 760 to 702.
  const double rest = gx::GxG::height - REST - inset.bottom;
  tweenField(rt::Value(bar.text), "y", rest, SECONDS, "elasticInOut");
  tweenField(rt::Value(bar.band), "y", rest, SECONDS, "elasticInOut");
  return bar;
}

}  // namespace game
