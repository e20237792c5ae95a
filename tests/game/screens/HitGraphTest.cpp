// The hit graph drawn into CPU bitmaps: its scale, labels, bands, squares
// and presses, and the three drawings of the sprite that shows it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Ana.h"
#include "game/data/Analysis.h"
#include "game/data/Paths.h"
#include "game/data/Replay.h"
#include "game/play/SongSetup.h"
#include "game/screens/HitGraph.h"
#include "game/screens/OFLSprite.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/text/TextField.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/HitGraphAccess.h"
#include "tests/game/screens/access/OFLSpriteAccess.h"

using gametest::HitGraphAccess;
using gametest::OFLSpriteAccess;

namespace gametest {
namespace {

using game::HitGraph;

constexpr int32_t W = 460, H = 240;

class HitGraphTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    useSafeFrames(10);
  }
  // A replay whose record has that "sf" (none for a negative count).
  static void useSafeFrames(int sf) {
    game::songSetup().rep = rt::New<game::Replay>(std::string("test"));
    if (sf >= 0)
      game::songSetup().rep->replay()->set("sf", rt::Value(sf));
    else
      game::songSetup().rep->replay()->remove("sf");
  }
  static std::string labelText(HitGraph& g, int index) {
    auto* field = dynamic_cast<platform::TextField*>(g.getChildAt(index).get());
    return field ? field->get_text() : std::string();
  }
  // The graph drawn alone into a transparent bitmap.
  static rt::Ref<platform::BitmapData> drawn(HitGraph& g) {
    rt::Ref<platform::BitmapData> b = rt::New<platform::BitmapData>(W, H, true, 0);
    b->draw(rt::Ref<platform::IBitmapDrawable>(&g));
    return b;
  }
  // The same hue: the channels that are 0 in one are 0 in the other, and
  // equal channels stay equal (edges blend the colour with the black pen).
  static bool sameFamily(uint32_t got, uint32_t want) {
    const uint32_t g[] = {got >> 16 & 0xFF, got >> 8 & 0xFF, got & 0xFF};
    const uint32_t w[] = {want >> 16 & 0xFF, want >> 8 & 0xFF, want & 0xFF};
    for (int i = 0; i < 3; ++i) {
      if ((g[i] == 0) != (w[i] == 0)) return false;
      for (int j = 0; j < 3; ++j)
        if (w[i] == w[j] && std::abs(int(g[i]) - int(g[j])) > 2) return false;
    }
    return got != 0;
  }
  static uint32_t rgb(const platform::BitmapData& b, int x, int y) { return uint32_t(b.getPixel32(x, y)) & 0xFFFFFF; }
  static uint32_t alpha(const platform::BitmapData& b, int x, int y) { return uint32_t(b.getPixel32(x, y)) >> 24; }
};

TEST_F(HitGraphTest, ScaleAndLabelsBySafeFrames) {
  rt::Ref<HitGraph> g = rt::New<HitGraph>(10, 20, W, H);
  EXPECT_EQ(HitGraphAccess::minValue(*g), -261);
  EXPECT_EQ(HitGraphAccess::maxValue(*g), 261);
  // Early at the top, under its label; late at the bottom.
  EXPECT_EQ(g->yOf(0), 119);
  EXPECT_EQ(g->yOf(-261), -1);
  EXPECT_EQ(g->yOf(261), 239);
  EXPECT_EQ(g->x, 10);
  EXPECT_EQ(g->y, 20);
  EXPECT_EQ(HitGraphAccess::_axis(*g)->x, 10);
  ASSERT_EQ(g->get_numChildren(), 3);
  EXPECT_EQ(labelText(*g, 0), "Early (-166ms)");
  EXPECT_EQ(labelText(*g, 1), "Late (166ms)");
  EXPECT_EQ(g->getChildAt(2).get(), HitGraphAccess::_axis(*g).get());
  EXPECT_EQ(HitGraphAccess::bitmap(*g)->bitmapData->getPixel32(0, 0), int32_t(0xFFFFFFFF));

  struct Case {
    int sf;
    const char* early;
    const char* late;
    double zone;
  };
  for (const Case& c : {Case{5, "Early (-83ms)", "Late (83ms)", 83}, Case{-1, "Early (0ms)", "Late (0ms)", 0}}) {
    useSafeFrames(c.sf);
    rt::Ref<HitGraph> other = rt::New<HitGraph>(0, 0, W, H);
    EXPECT_EQ(labelText(*other, 0), c.early);
    EXPECT_EQ(labelText(*other, 1), c.late);
    EXPECT_EQ(HitGraphAccess::maxValue(*other), c.zone + 95);
    EXPECT_EQ(HitGraph::windowFactor(), c.zone / 166);
  }
}

// Bands at ts × the window, squares by judgement (unknown or none white),
// presses by hit, a negative press time skipped.
TEST_F(HitGraphTest, BandsSquaresAndPresses) {
  useSafeFrames(5);  // bands at ±22.5, ±45, ±67.5, ±83
  rt::Ref<HitGraph> g = rt::New<HitGraph>(0, 0, W, H);
  struct Note {
    double offset;
    const char* judgement;
    uint32_t color;
  };
  const Note notes[] = {{-170, "sick", 0x00FFFF}, {-140, "good", 0x00FF00}, {-110, "bad", 0xFF0000},
                        {90, "shit", 0x8B0000},   {120, "miss", 0x580000},  {150, "perfect", 0xFFFFFF}};
  for (const Note& n : notes) g->addToHistory(n.offset, n.judgement, 0);
  HitGraphAccess::history(*g)->push(rt::Value(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(165)})));
  g->update();
  rt::Ref<platform::BitmapData> b = drawn(*g);
  for (const Note& n : notes) {
    const int top = int(std::floor(g->yOf(n.offset)));
    EXPECT_EQ(rgb(*b, 2, top + 2), n.color) << n.judgement;
    EXPECT_EQ(alpha(*b, 2, top + 2), 255u) << n.judgement;
  }
  EXPECT_EQ(rgb(*b, 2, int(std::floor(g->yOf(165))) + 2), 0xFFFFFFu);
  const std::pair<double, uint32_t> bands[] = {{22.5, 0x00FF00}, {45, 0xFF0000}, {67.5, 0x8B0000}, {83, 0x580000}};
  for (const auto& [ms, color] : bands) {
    for (double v : {ms, -ms}) {
      const int row = int(std::floor(g->yOf(v)));
      bool found = false;
      for (int r = row - 1; r <= row + 1; ++r)
        if (alpha(*b, 200, r) > 0x80 && sameFamily(rgb(*b, 200, r), color)) found = true;
      // Between two bands (towards the zero line) nothing is drawn.
      EXPECT_EQ(alpha(*b, 200, row + (v > 0 ? -6 : 6)), 0u) << v;
      EXPECT_TRUE(found) << v;
    }
  }

  // Presses: only with the setting; lane × 25, yellow when hit.
  rt::Ref<game::Analysis> ana = rt::New<game::Analysis>();
  ana->add(rt::New<game::Ana>(0, nullptr, true, std::string("sick"), 3));
  ana->add(rt::New<game::Ana>(-5, nullptr, false, std::string("miss"), 2));
  game::songSetup().rep->replay()->set("ana", rt::Value(ana));
  HitGraphAccess::showInput(*g) = true;
  g->update();
  b = drawn(*g);
  // The 2 x 2 squares are mostly their outline: the fill shows as its hue.
  auto anyOf = [&](uint32_t color, double v, int x0) {
    const int row = int(std::floor(g->yOf(v)));
    for (int y = row - 1; y <= row + 3; ++y)
      for (int x = x0 - 1; x <= x0 + 3; ++x)
        if (alpha(*b, x, y) == 255 && sameFamily(rgb(*b, x, y), color)) return true;
    return false;
  };
  EXPECT_TRUE(anyOf(0xFFFF00, 75, 11));
  EXPECT_FALSE(anyOf(0xC2B280, 50, 11));
  EXPECT_EQ(alpha(*b, 12, int(std::floor(g->yOf(50))) + 1), 0u);
  // A record without presses draws none.
  game::songSetup().rep->replay()->remove("ana");
  g->update();
  b = drawn(*g);
  EXPECT_FALSE(anyOf(0xFFFF00, 75, 11));
}

// A replay read back from a file holds its presses as plain records, which
// may lack a field; each draws like the press object of the same fields, a
// missing one read as null (lane 0, not hit, at 0 ms), and so does an entry
// that is no object at all.
TEST_F(HitGraphTest, PressRecordsDrawLikeThePressesTheyStoreAndMissingFieldsReadAsNull) {
  rt::Ref<gx::GxSound> old = gx::GxG::sound->music;
  rt::Ref<gx::GxSound> song = rt::New<gx::GxSound>();
  song->loadEmbedded(rt::Value(game::Paths::music("freakyMenu")));
  gx::GxG::sound->music = song;
  const double t = song->get_length();
  struct Case {
    const char* name;
    rt::Value entry;
    double hitTime;
    bool hit;
    int32_t key;
  };
  auto record = [](std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    rt::Ref<rt::Record> r = rt::newRecord();
    for (const auto& [k, v] : fields) r->set(k, v);
    return rt::Value(r);
  };
  const Case cases[] = {
      {"all fields", record({{"hitTime", rt::Value(t / 4)}, {"hit", rt::Value(true)}, {"key", rt::Value(3)}}), t / 4,
       true, 3},
      {"no hit", record({{"hitTime", rt::Value(t / 2)}, {"key", rt::Value(1)}}), t / 2, false, 1},
      {"no key", record({{"hitTime", rt::Value(t / 3)}, {"hit", rt::Value(true)}}), t / 3, true, 0},
      {"no hitTime", record({{"hit", rt::Value(true)}, {"key", rt::Value(2)}}), 0, true, 2},
      {"not an object", rt::Value(7), 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Ref<rt::Record> byRecord = rt::newRecord();
    byRecord->set("anaArray", rt::Value(rt::newArray({c.entry})));
    rt::Ref<game::Analysis> byObject = rt::New<game::Analysis>();
    byObject->add(rt::New<game::Ana>(c.hitTime, nullptr, c.hit, std::string("sick"), c.key));
    rt::Ref<platform::BitmapData> pictures[3];  // by record, by object, without presses
    for (int i = 0; i < 3; ++i) {
      if (i < 2)
        game::songSetup().rep->replay()->set("ana", i == 0 ? rt::Value(byRecord) : rt::Value(byObject));
      else
        game::songSetup().rep->replay()->remove("ana");
      rt::Ref<HitGraph> g = rt::New<HitGraph>(0, 0, W, H);
      HitGraphAccess::showInput(*g) = true;
      g->update();
      pictures[i] = drawn(*g);
    }
    auto differing = [&](int a, int b) {
      int n = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) n += pictures[a]->getPixel32(x, y) != pictures[b]->getPixel32(x, y);
      return n;
    };
    EXPECT_EQ(differing(0, 1), 0);
    EXPECT_GT(differing(0, 2), 0);  // the press is drawn at all
  }
  gx::GxG::sound->music = old;
  song->destroy();
}

TEST_F(HitGraphTest, FitXByTheMusicAndFiniteWithoutIt) {
  rt::Ref<HitGraph> g = rt::New<HitGraph>(0, 0, W, H);
  rt::Ref<gx::GxSound> old = gx::GxG::sound->music;
  gx::GxG::sound->music = nullptr;
  EXPECT_EQ(g->fitX(1000), 0);
  rt::Ref<gx::GxSound> song = rt::New<gx::GxSound>();
  song->loadEmbedded(rt::Value(game::Paths::music("freakyMenu")));
  gx::GxG::sound->music = song;
  const double length = song->get_length();
  ASSERT_GT(length, 0);
  EXPECT_DOUBLE_EQ(g->fitX(length / 2), g->get_width() / 2);
  rt::Ref<gx::GxSound> empty = rt::New<gx::GxSound>();  // nothing loaded: length 0
  gx::GxG::sound->music = empty;
  g->addToHistory(0, "sick", 5000);
  g->update();
  EXPECT_EQ(g->fitX(5000), 0);
  EXPECT_TRUE(std::isfinite(g->get_width()));
  gx::GxG::sound->music = old;
  song->destroy();
  empty->destroy();
}

// The axes live in their own child: a second update keeps them; the shown
// sprite gets three drawings, so a half-alpha axis pixel ends at 0.875.
TEST_F(HitGraphTest, AxesSurviveAndThreeDrawings) {
  rt::Ref<HitGraph> g = rt::New<HitGraph>(0, 0, W, H);
  g->update();
  g->update();
  rt::Ref<platform::BitmapData> b = drawn(*g);
  auto zeroLineAlpha = [&](const platform::BitmapData& bits) {
    uint32_t best = 0;
    for (int y = 118; y <= 121; ++y) best = std::max(best, alpha(bits, 300, y));
    return best;
  };
  // The line straddles two pixel rows: each is partly covered.
  const double once = zeroLineAlpha(*b) / 255.0;
  EXPECT_GT(once, 0.2);
  EXPECT_LE(once, 0.5 + 2 / 255.0);
  rt::Ref<game::OFLSprite> shown = rt::New<game::OFLSprite>(0, 0, W, H, rt::Ref<platform::Sprite>(g.get()));
  EXPECT_EQ(OFLSpriteAccess::_frameCount(*shown), 0);
  for (int i = 0; i < 4; ++i) shown->update(1.0 / 60);
  EXPECT_EQ(OFLSpriteAccess::_frameCount(*shown), 2);
  // Three drawings over each other: 1 - (1 - a)^3 (0.875 for a fully
  // covered pixel of the half-alpha pen).
  EXPECT_NEAR(double(zeroLineAlpha(*shown->get_pixels())), (1 - std::pow(1 - once, 3)) * 255, 3);
  g->destroy();
  EXPECT_EQ(g->get_numChildren(), 2);
  EXPECT_FALSE(HitGraphAccess::_axis(*g));
}

}  // namespace
}  // namespace gametest
