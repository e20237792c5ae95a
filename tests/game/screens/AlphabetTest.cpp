// Sprite-font text over a fixture glyph atlas of known frame sizes: instant
// and typed layouts, re-typing into the freed slots, the voice blips of a
// seeded run and the menu-item easing.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/screens/Alphabet.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/AlphabetAccess.h"

using gametest::AlphabetAccess;

namespace {

using game::AlphaCharacter;
using game::Alphabet;

class AlphabetTest : public gametest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    useGlyphAtlas();
  }
  static std::string anim(const AlphaCharacter& g) {
    auto cur = g.animation->get_curAnim();
    return cur && cur->name ? *cur->name : std::string("(none)");
  }
  static std::string frameName(const AlphaCharacter& g) {
    return g.frame && g.frame->name ? *g.frame->name : std::string("(none)");
  }
  static std::vector<std::string> anims(const Alphabet& a) {
    std::vector<std::string> out;
    for (const auto& g : AlphabetAccess::listOAlphabets(a)) out.push_back(anim(*g));
    return out;
  }
  // Typed text: the timer's ticks come with the game loop.
  rt::Ref<Alphabet> typed(const std::string& text, bool bold = false) {
    auto a = rt::New<Alphabet>(0, 0, text, bold, true);
    run(0.05 + 0.09 * double(text.size()) + 0.1);
    return a;
  }
};

TEST_F(AlphabetTest, InstantTextDrawsLettersOnly) {
  auto week = rt::New<Alphabet>(0, 0, "Week 1!");
  EXPECT_EQ(anims(*week), (std::vector<std::string>{"W", "e", "e", "k"}));
  EXPECT_TRUE(AlphabetAccess::lastWasSpace(*week));
  // Glyphs abut: each starts at the previous one's x plus its width.
  const auto& g = AlphabetAccess::listOAlphabets(*week);
  EXPECT_EQ(g[0]->x, 0);
  EXPECT_EQ(g[1]->x, 40);
  EXPECT_EQ(g[2]->x, 40 + 24);
  EXPECT_EQ(g[3]->x, 40 + 24 + 24);
  // Normal letters sit on the line y = 110.
  EXPECT_EQ(g[0]->y, 110 - 70);
  EXPECT_EQ(g[1]->y, 110 - 40);
  EXPECT_EQ(frameName(*g[0]), "W capital0000");
  EXPECT_EQ(frameName(*g[1]), "e lowercase0000");

  struct Gap {
    const char* text;
    double secondX;
  };
  // A hyphen counts as a space and is not drawn; a run of spaces widens once.
  for (const Gap& c : {Gap{"A-B", 40 + 40}, Gap{"a  b", 20 + 40}, Gap{"a - b", 20 + 40}, Gap{"ab", 20}}) {
    auto a = rt::New<Alphabet>(0, 0, c.text);
    ASSERT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 2u) << c.text;
    EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[1]->x, c.secondX) << c.text;
  }
}

TEST_F(AlphabetTest, BoldUsesTheUpperCaseFramesTopAligned) {
  auto bold = rt::New<Alphabet>(0, 0, "aA", true);
  ASSERT_EQ(AlphabetAccess::listOAlphabets(*bold).size(), 2u);
  for (const auto& g : AlphabetAccess::listOAlphabets(*bold)) {
    EXPECT_EQ(frameName(*g), "A bold0000");
    EXPECT_EQ(g->y, 0);
  }
  EXPECT_EQ(anims(*bold), (std::vector<std::string>{"a", "A"}));
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*bold)[1]->x, 50);
}

TEST_F(AlphabetTest, EmptyTextBuildsNothingTypedOrNot) {
  auto plain = rt::New<Alphabet>(0, 0, "");
  auto typedOne = rt::New<Alphabet>(0, 0, "", false, true);
  run(0.5);
  EXPECT_TRUE(AlphabetAccess::listOAlphabets(*plain).empty());
  EXPECT_TRUE(AlphabetAccess::listOAlphabets(*typedOne).empty());
  EXPECT_EQ(typedOne->get_length(), 0);
  EXPECT_TRUE(AlphabetAccess::splitWords(*typedOne).empty());
}

TEST_F(AlphabetTest, ReTypeStartsAfterATrailingSpaceAndReusesTheFreedSlots) {
  auto a = rt::New<Alphabet>(0, 0, "abc ");
  EXPECT_TRUE(AlphabetAccess::lastWasSpace(*a));
  a->reType("de");
  ASSERT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 2u);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[0]->x, 40);  // the space left over from "abc "
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[1]->x, 40 + 23);
  EXPECT_EQ(AlphabetAccess::text(*a), "de");
  a->reType("fgh");
  // Removed glyphs leave empty slots that the new ones take: no growing list.
  ASSERT_TRUE(a->group->members);
  EXPECT_EQ(a->group->members->size(), 3u);
  EXPECT_EQ(a->get_length(), 3);
  EXPECT_EQ(anims(*a), (std::vector<std::string>{"f", "g", "h"}));
  a->reType("i");
  ASSERT_EQ(a->group->members->size(), 3u);
  EXPECT_TRUE((*a->group->members)[0]);
  EXPECT_FALSE((*a->group->members)[1]);
  EXPECT_FALSE((*a->group->members)[2]);
}

TEST_F(AlphabetTest, ReTypeRestoresThePlaceItWasMadeAt) {
  auto a = rt::New<Alphabet>(100, 50, "ab");
  a->set_x(300);
  a->reType("c");
  EXPECT_EQ(a->x, 100);
  EXPECT_EQ(a->y, 50);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[0]->x, 100);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[0]->y, 50 + 110 - 40);
}

TEST_F(AlphabetTest, TypedTextDrawsSymbolsShiftedRight) {
  auto a = typed("A-B");
  ASSERT_EQ(anims(*a), (std::vector<std::string>{"A", "-", "B"}));
  const auto& g = AlphabetAccess::listOAlphabets(*a);
  EXPECT_EQ(g[0]->x, 90);
  EXPECT_EQ(g[0]->y, 110 - 70);
  EXPECT_EQ(g[1]->x, 90 + 40 + 3);
  EXPECT_EQ(g[1]->y, 55);
  EXPECT_EQ(g[2]->x, 90 + 40 + 3 + 15 + 3);
  EXPECT_EQ(frameName(*g[1]), "-0000");

  // A space is drawn and widens the gap by 20; "." drops by 50.
  auto s = typed("a .");
  ASSERT_EQ(anims(*s), (std::vector<std::string>{"a", " ", "."}));
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*s)[1]->x, 90 + 20 + 3 + 20);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*s)[2]->x, 90 + 20 + 3 + 20 + 12 + 3);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*s)[2]->y, 55 + 50);
}

TEST_F(AlphabetTest, TypedLineFeedStartsANewLine) {
  struct Case {
    const char* text;
    bool bold;
    double firstY, secondY, secondX;
  };
  for (const Case& c : {Case{"a\nb", false, 70, 130, 90}, Case{"a\nb", true, 55, 110, 0},
                        Case{"1\n2", false, 55, 110, 90}, Case{"#\n$", false, 55, 110, 90}}) {
    auto a = typed(c.text, c.bold);
    ASSERT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 2u) << c.text;
    EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[0]->y, c.firstY) << c.text << c.bold;
    EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[1]->y, c.secondY) << c.text << c.bold;
    EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[1]->x, c.secondX) << c.text << c.bold;
    EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[1]->row, 1);
    EXPECT_EQ(AlphabetAccess::yMulti(*a), 2);
  }
}

TEST_F(AlphabetTest, TypedSymbolWithoutARowShowsTheFirstFrame) {
  auto a = typed("a;b");
  ASSERT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 3u);
  const AlphaCharacter& semi = *AlphabetAccess::listOAlphabets(*a)[1];
  EXPECT_EQ(frameName(semi), "first0000");
  EXPECT_FALSE(semi.animation->get_curAnim());
  // Placed and spaced like any glyph.
  EXPECT_EQ(semi.x, 90 + 20 + 3);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a)[2]->x, 90 + 20 + 3 + 7 + 3);
  // A character of no table is skipped.
  auto b = typed("a\xC3\xA9" "b");
  EXPECT_EQ(anims(*b), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AlphabetTest, SeededTypingDrawsIntervalsAndBlipsInOrder) {
  const std::string text = "ab cd\nefg";
  gx::GxG::random->set_initialSeed(12345);
  // The same draws by hand: per glyph the 40 % chance (and the voice when it
  // hits), then after every tick the next interval.
  auto mirror = rt::New<gx::GxRandom>(12345);
  int blips = 0;
  std::vector<double> intervals;
  for (char c : text) {
    if (c != '\n') {
      if (mirror->float_(0, 100) < 40) {
        ++blips;
        mirror->int_(1, 4);
      }
    }
    intervals.push_back(mirror->float_(0.04, 0.09));
  }
  const int32_t before = audio->opened();
  auto a = rt::New<Alphabet>(0, 0, text, false, true);
  // Tick by tick: one more glyph on each, at the drawn intervals.
  run(0.05);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 1u);
  double total = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) total += intervals[i];
  run(total + 0.05);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 8u);
  EXPECT_EQ(gx::GxG::random->get_currentSeed(), mirror->get_currentSeed());
  EXPECT_EQ(audio->opened() - before, blips);
  run(1);
  EXPECT_EQ(AlphabetAccess::listOAlphabets(*a).size(), 8u);  // the timer has ended
}

TEST_F(AlphabetTest, MenuItemEasesTowardsItsRow) {
  auto a = rt::New<Alphabet>(0, 0, "a");
  a->isMenuItem = true;
  for (int i = 0; i < 200; ++i) a->update(1.0 / 60);
  EXPECT_NEAR(a->x, 90, 1e-6);
  EXPECT_NEAR(a->y, 345.6, 1e-6);
  a->targetY = 1;
  const double y0 = a->y;
  a->update(1.0 / 60);
  EXPECT_NEAR(a->y - y0, (501.6 - y0) * 0.3, 1e-9);
  const double y1 = a->y;
  a->update(1.0 / 60);
  EXPECT_NEAR(a->y - y1, (501.6 - y1) * 0.3, 1e-9);
  for (int i = 0; i < 200; ++i) a->update(1.0 / 60);
  EXPECT_NEAR(a->x, 110, 1e-6);
  EXPECT_NEAR(a->y, 501.6, 1e-6);
  a->targetY = 2;
  for (int i = 0; i < 200; ++i) a->update(1.0 / 60);
  EXPECT_NEAR(a->x, 130, 1e-6);
  EXPECT_NEAR(a->y, 657.6, 1e-6);
}

}  // namespace
