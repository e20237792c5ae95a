/*
 * Turns a screen into a flat list of its texts and checks where they stand. shownTexts goes down
 * the chain of sub-states, collect descends through the groups to the texts and sprite-font rows,
 * and inkBox gives each one its box through each camera. During the walk the static
 * GxCamera::_defaultCameras follows the group being walked, so a member's cameras have to be asked
 * for inside walkAsDrawn's step. The two expectations work on the finished list alone.
 */
#include "tests/app/screens/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "game/screens/Alphabet.h"
#include "tests/game/screens/access/AlphabetAccess.h"

namespace screentest {

namespace {

// Only a sprite has an alpha to test; for anything else the two flags decide.
bool shows(gx::GxBasic& b) {
  if (!b.visible || !b.exists) return false;
  auto* sprite = dynamic_cast<gx::GxSprite*>(&b);
  return !sprite || sprite->alpha > 0;
}

// Walks the group's members as its drawing does: a group draws its members
// through its own cameras where they have none (a sub-state's texts through
// the sub-state's camera).
template <class F>
void walkAsDrawn(gx::GxGroup& group, F&& step) {
  // The Ref keeps the outer camera list alive while nested walks put theirs in. Each call restores
  // what it found, so the lists unwind in the order of the groups.
  rt::Ref<rt::Array> saved = gx::GxCamera::_defaultCameras;
  if (rt::Ref<rt::Array> own = group.get_cameras()) gx::GxCamera::_defaultCameras = own;
  group.walkMembers(step);
  gx::GxCamera::_defaultCameras = saved;
}

// Where it draws through each camera: "through camera N" (its place in the
// camera list) when it draws into more than one.
std::string through(gx::GxCamera* camera, size_t cameras) {
  if (cameras < 2 || !gx::GxG::cameras) return "";
  const auto& list = gx::GxG::cameras->list;
  const auto at = std::find_if(list.begin(), list.end(), [&](const rt::Ref<gx::GxCamera>& c) { return c.get() == camera; });
  // Places count from 0; a camera that is not in the list gets the list's length.
  return " through camera " + std::to_string(at - list.begin());
}

// Adds the texts under member to out, all with the layer the caller gives. A hidden group ends the
// descent at once, so its members are not looked at.
void collect(gx::GxBasic& member, int32_t layer, std::vector<ShownText>& out) {
  if (!shows(member)) return;
  if (auto* group = dynamic_cast<gx::GxGroup*>(&member)) {
    walkAsDrawn(*group, [&](gx::GxBasic& m) { collect(m, layer, out); });
    return;
  }
  // Tested before the sprite groups, so that a row which is also such a group still counts as one
  // text.
  if (auto* row = dynamic_cast<game::Alphabet*>(&member)) {
    // The row's box through each camera its glyphs draw into.
    std::vector<std::pair<gx::GxCamera*, Box>> boxes;
    if (row->group)
      walkAsDrawn(*row->group, [&](gx::GxBasic& m) {
        auto* glyph = dynamic_cast<gx::GxSprite*>(&m);
        if (!glyph || !shows(*glyph)) return;
        for (gx::GxCamera* camera : camerasOf(*glyph)) {
          std::optional<Box> ink = inkBox(*glyph, *camera);
          if (!ink) continue;
          // One box for each camera: a glyph widens the box of a camera already met and starts a
          // new one otherwise. A row whose glyphs have no ink leaves the list empty and adds no
          // text.
          auto at = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == camera; });
          if (at == boxes.end()) boxes.emplace_back(camera, *ink);
          else at->second.add(*ink);
        }
      });
    const std::string what = "sprite-font row \"" + gametest::AlphabetAccess::text(*row) + "\"";
    for (const auto& [camera, box] : boxes)
      out.push_back({what + through(camera, boxes.size()), box, layer, row->isMenuItem()});
    return;
  }
  if (auto* sprites = dynamic_cast<gx::GxTypedSpriteGroup*>(&member)) {
    if (sprites->group) walkAsDrawn(*sprites->group, [&](gx::GxBasic& m) { collect(m, layer, out); });
    return;
  }
  if (auto* text = dynamic_cast<gx::GxText*>(&member)) {
    const std::vector<gx::GxCamera*> cameras = camerasOf(*text);
    for (gx::GxCamera* camera : cameras)
      if (std::optional<Box> ink = inkBox(*text, *camera))
        out.push_back({"text \"" + text->text + "\"" + through(camera, cameras.size()), *ink, layer});
  }
}

}  // namespace

std::vector<ShownText> shownTexts(gx::GxState& screen) {
  std::vector<ShownText> out;
  int32_t layer = 0;
  // The screen itself is walked whatever its flags say. A hidden sub-state adds no text but still
  // takes a layer number, and the chain goes on to the sub-state below it.
  for (gx::GxState* s = &screen; s; s = s->subState.get(), ++layer)
    if (s == &screen || shows(*s)) walkAsDrawn(*s, [&](gx::GxBasic& m) { collect(m, layer, out); });
  return out;
}

// The layer stays 0 here; expectTextsFit replaces it with the top one.
std::vector<ShownText> item(const std::string& what, gx::GxSprite* sprite) {
  std::optional<Box> ink = sprite && shows(*sprite) ? inkBox(*sprite) : std::nullopt;
  if (!ink) return {};
  return {{what, *ink}};
}

void expectTextsFit(gx::GxState& screen, const std::vector<ShownText>& extra, const std::vector<Sharing>& shared) {
  std::vector<ShownText> all;
  int32_t top = 0;
  // A menu's rows glide out of the view as the list scrolls; any other text
  // wholly outside it is lost to the player.
  auto consider = [&](const ShownText& t) {
    if (t.box.overlaps(VIEW)) all.push_back(t);
    else if (!t.menuRow) ADD_FAILURE() << t.what << " at " << t.box.str() << " lies wholly outside the view";
  };
  for (const ShownText& t : shownTexts(screen)) {
    // The top layer is the highest one that has a text, so an open sub-state without texts does
    // not raise it.
    top = std::max(top, t.layer);
    consider(t);
  }
  for (ShownText t : extra) {
    t.layer = top;
    consider(t);
  }
  auto sharedBy = [&](const ShownText& a, const ShownText& b) {
    // A name matches as a prefix: "text \"Score" covers "text \"Score: 10\"". Both orders of the
    // pair are tried, since a and b come in list order.
    auto is = [](const ShownText& t, const std::string& name) { return t.what.rfind(name, 0) == 0; };
    return std::any_of(shared.begin(), shared.end(), [&](const Sharing& s) {
      return (is(a, s.a) && is(b, s.b)) || (is(a, s.b) && is(b, s.a));
    });
  };
  for (size_t i = 0; i < all.size(); ++i) {
    // Touching the view's edge is still inside it. A text partly outside was kept by consider and
    // fails here, menu row or not.
    EXPECT_TRUE(VIEW.contains(all[i].box)) << all[i].what << " at " << all[i].box.str() << " leaves the view";
    for (size_t j = i + 1; j < all.size(); ++j)
      if (all[i].layer == all[j].layer && !sharedBy(all[i], all[j])) {
        // Boxes that only share an edge do not overlap: one that ends at x = 100 and one that
        // starts there pass.
        EXPECT_FALSE(all[i].box.overlaps(all[j].box))
            << all[i].what << " at " << all[i].box.str() << " overlaps " << all[j].what << " at " << all[j].box.str();
      }
  }
}

// With texts on layer 0 alone nothing lies beneath, and no pair is checked.
void expectOverlayLinesClear(gx::GxState& screen) {
  const std::vector<ShownText> all = shownTexts(screen);
  int32_t top = 0;
  for (const ShownText& t : all) top = std::max(top, t.layer);
  for (const ShownText& line : all) {
    if (line.layer != top || line.menuRow) continue;
    for (const ShownText& beneath : all)
      if (beneath.layer < top) {
        EXPECT_FALSE(line.box.overlaps(beneath.box))
            << line.what << " at " << line.box.str() << " is written over " << beneath.what << " at " << beneath.box.str();
      }
  }
}

}  // namespace screentest
