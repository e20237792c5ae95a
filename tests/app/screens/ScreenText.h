#pragma once
// Where the texts of a screen stand on it: each text is a GxText or a
// sprite-font row (every glyph of one Alphabet together), placed by its ink
// (ScreenInk.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/core/GxSubState.h"
#include "tests/app/screens/ScreenInk.h"

namespace screentest {

struct ShownText {
  std::string what;  // its class and text
  Box box;
  int32_t layer = 0;  // 0 the screen, 1 its open sub-state, and so on
  bool menuRow = false;  // a row of a menu list, which scrolls it out of the view
};

// Every text the screen and its open sub-states draw: visible, existing, not
// fully transparent, with some ink; one for each camera it draws into.
std::vector<ShownText> shownTexts(gx::GxState& screen);

// Two texts that the screen's own layout puts over each other, whatever the
// art: each is named by the beginning of its description.
struct Sharing {
  std::string a, b;
};

// Every shown text (and each extra item, which belongs to the top layer)
// lies wholly inside the view (a menu's rows may lie wholly outside it, where
// the list has scrolled them), and no two of one layer overlap (an overlay
// covers what lies beneath it), but for the pairs the layout shares.
void expectTextsFit(gx::GxState& screen, const std::vector<ShownText>& extra = {},
                    const std::vector<Sharing>& shared = {});

// An overlay that dims what lies beneath it does not hide it: the texts of
// its top layer, but for the rows of its menu (which glide over the dimmed
// screen), leave the texts of the layers beneath clear.
void expectOverlayLinesClear(gx::GxState& screen);

// The item of a sprite, for expectTextsFit's extras (none when it draws
// nothing).
std::vector<ShownText> item(const std::string& what, gx::GxSprite* sprite);

}  // namespace screentest
