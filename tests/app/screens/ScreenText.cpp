#include "tests/app/screens/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "game/screens/Alphabet.h"
#include "tests/game/screens/access/AlphabetAccess.h"

namespace screentest {

namespace {

bool shows(gx::GxBasic& b) {
  if (!b.visible || !b.exists) return false;
  auto* sprite = dynamic_cast<gx::GxSprite*>(&b);
  return !sprite || sprite->alpha > 0;
}

void collect(gx::GxBasic& member, int32_t layer, std::vector<ShownText>& out) {
  if (!shows(member)) return;
  if (auto* group = dynamic_cast<gx::GxGroup*>(&member)) {
    group->walkMembers([&](gx::GxBasic& m) { collect(m, layer, out); });
    return;
  }
  if (auto* row = dynamic_cast<game::Alphabet*>(&member)) {
    std::optional<Box> box;
    if (row->group)
      row->group->walkMembers([&](gx::GxBasic& m) {
        auto* glyph = dynamic_cast<gx::GxSprite*>(&m);
        std::optional<Box> ink = glyph && shows(*glyph) ? inkBox(*glyph) : std::nullopt;
        if (ink && box)
          box->add(*ink);
        else if (ink)
          box = ink;
      });
    if (box) out.push_back({"sprite-font row \"" + gametest::AlphabetAccess::text(*row) + "\"", *box, layer});
    return;
  }
  if (auto* sprites = dynamic_cast<gx::GxTypedSpriteGroup*>(&member)) {
    if (sprites->group) sprites->group->walkMembers([&](gx::GxBasic& m) { collect(m, layer, out); });
    return;
  }
  if (auto* text = dynamic_cast<gx::GxText*>(&member))
    if (std::optional<Box> ink = inkBox(*text)) out.push_back({"text \"" + text->text + "\"", *ink, layer});
}

}  // namespace

std::vector<ShownText> shownTexts(gx::GxState& screen) {
  std::vector<ShownText> out;
  int32_t layer = 0;
  for (gx::GxState* s = &screen; s; s = s->subState.get(), ++layer)
    if (s == &screen || shows(*s)) s->walkMembers([&](gx::GxBasic& m) { collect(m, layer, out); });
  return out;
}

std::vector<ShownText> item(const std::string& what, gx::GxSprite* sprite) {
  std::optional<Box> ink = sprite && shows(*sprite) ? inkBox(*sprite) : std::nullopt;
  if (!ink) return {};
  return {{what, *ink}};
}

void expectTextsFit(gx::GxState& screen, const std::vector<ShownText>& extra, const std::vector<Sharing>& shared) {
  std::vector<ShownText> all;
  int32_t top = 0;
  for (const ShownText& t : shownTexts(screen)) {
    top = std::max(top, t.layer);
    if (t.box.overlaps(VIEW)) all.push_back(t);
  }
  for (ShownText t : extra) {
    t.layer = top;
    if (t.box.overlaps(VIEW)) all.push_back(t);
  }
  auto sharedBy = [&](const ShownText& a, const ShownText& b) {
    auto is = [](const ShownText& t, const std::string& name) { return t.what.rfind(name, 0) == 0; };
    return std::any_of(shared.begin(), shared.end(), [&](const Sharing& s) {
      return (is(a, s.a) && is(b, s.b)) || (is(a, s.b) && is(b, s.a));
    });
  };
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(VIEW.contains(all[i].box)) << all[i].what << " at " << all[i].box.str() << " leaves the view";
    for (size_t j = i + 1; j < all.size(); ++j)
      if (all[i].layer == all[j].layer && !sharedBy(all[i], all[j])) {
        EXPECT_FALSE(all[i].box.overlaps(all[j].box))
            << all[i].what << " at " << all[i].box.str() << " overlaps " << all[j].what << " at " << all[j].box.str();
      }
  }
}

}  // namespace screentest
