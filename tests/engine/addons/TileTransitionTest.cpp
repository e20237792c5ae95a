// The tile transition: the grid the settings lay out, the tiles' phases and
// timing, the embedded strips, and a "tiles" transition in the real loop.
#include <cmath>
#include <limits>
#include <vector>

#include "TransitionFixture.h"
#include "engine/addons/transition/GraphicTransTile.h"
#include "engine/addons/transition/GxTransitionSprite.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxStateAccess.h"

using gxtest::StateAccess;

namespace {

using gx::GxG;
using gx::GxPoint;
using gx::GxRect;
using gx::GxTransitionSprite;
using gx::TransitionData;
using gx::TransitionPhase;
using gx::TransitionTiles;
using rt::Value;

constexpr int32_t NONE = GxTransitionSprite::NONE;

// Starts a game for every test and collects the trace lines, so that a test can count the messages
// a bad grid causes. The tests build effects directly and step them by hand, except the last,
// which goes through the real loop.
class Tiles : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start();
    // Set after start(), so the lines of the game's own start are not collected.
    rt::setTraceSink([this](std::string_view l) { traces.emplace_back(l); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does; a later trace would
    // otherwise write into a dead vector.
    rt::setTraceSink(nullptr);
    gxtest::TransitionTest::TearDown();
  }
  // A null width or height leaves its key out of the record, which is how a test asks for a
  // missing size. The asset key is always stored, even with a null value.
  static rt::Ref<rt::Record> tileData(Value width, Value height, Value asset = Value()) {
    auto r = rt::newRecord();
    if (!width.isNull()) r->set("width", width);
    if (!height.isNull()) r->set("height", height);
    r->set("asset", asset);
    return r;
  }
  // With tiles left null the data carries no tile record, and the effect fills in its defaults
  // when it is built.
  static rt::Ref<TransitionData> settings(rt::Ref<GxRect> region, double dx, double dy, double duration = 1,
                                          rt::Ref<rt::Record> tiles = nullptr) {
    return rt::New<TransitionData>(std::string("tiles"), gx::GxColor(gx::GxColor::BLACK), duration,
                                   rt::New<GxPoint>(dx, dy), tiles, region);
  }
  // Reads the effect's sprite group by reflection, in group order, which is row by row. A missing
  // group or member list gives an empty vector, and a member of another class gives a null entry.
  // The raw pointers hold only as long as the effect keeps its tiles.
  static std::vector<GxTransitionSprite*> tilesOf(TransitionTiles& fx) {
    std::vector<GxTransitionSprite*> out;
    Value group = rt::getProperty(Value(rt::Ref<TransitionTiles>(&fx)), "_grpSprites");
    auto* g = group.as<gx::GxTypedSpriteGroup>();
    if (!g || !g->group || !g->group->members) return out;
    for (auto& m : *g->group->members) out.push_back(dynamic_cast<GxTransitionSprite*>(m.get()));
    return out;
  }
  static double num(rt::Object* o, const char* name) { return rt::getProperty(Value(rt::Ref<rt::Object>(o)), name).asNumber(); }
  static bool started(TransitionTiles& fx) {
    return rt::getProperty(Value(rt::Ref<TransitionTiles>(&fx)), "_started").asBool();
  }
  // Effect and timers at 0.025-s steps until the callback ran or the limit.
  int runUntilFinished(TransitionTiles& fx, int& calls, int limit = 400) {
    int n = 0;
    while (calls == 0 && n < limit) {
      fx.update(0.025);
      GxTimer_update(0.025);
      ++n;
    }
    return n;
  }
  // Timers are not advanced by the effect's own update here, so tests that wait for the finish
  // callback step both by the same time.
  static void GxTimer_update(double elapsed) { gx::GxTimer::globalManager->update(elapsed); }
  // The function keeps a reference to the counter, so the counter has to live as long as the
  // callback can still be called.
  rt::Ref<rt::Function> counting(int& calls) {
    return rt::fn([&calls](rt::Args) {
      ++calls;
      return Value();
    });
  }
  std::vector<std::string> traces;
};

// Tiles of 32 over a region of 100 x 64 make 4 columns and 2 rows: 100 / 32 is 3.125, and the part
// column gets a whole tile.
TEST_F(Tiles, TheGridFollowsRegionDirectionAndDuration) {
  struct Tile {
    double x, y, delay;
  };
  struct Case {
    double dx, dy;
    std::vector<Tile> tiles;
  };
  // With direction -1 the columns start at 100 - 32 = 68 and run left to -28, past the region's
  // edge. The step between delays is the duration over 4 columns, 0.25, and stays so between the
  // two rows when the direction is vertical. Direction 0, 0 gives no delay at all.
  const Case cases[] = {
      {1, 0, {{0, 0, 0}, {32, 0, 0.25}, {64, 0, 0.5}, {96, 0, 0.75}, {0, 32, 0}, {32, 32, 0.25}, {64, 32, 0.5}, {96, 32, 0.75}}},
      {-1, 0, {{68, 0, 0}, {36, 0, 0.25}, {4, 0, 0.5}, {-28, 0, 0.75}, {68, 32, 0}, {36, 32, 0.25}, {4, 32, 0.5}, {-28, 32, 0.75}}},
      {0, -1, {{0, 32, 0}, {32, 32, 0}, {64, 32, 0}, {96, 32, 0}, {0, 0, 0.25}, {32, 0, 0.25}, {64, 0, 0.25}, {96, 0, 0.25}}},
      {0, 0, {{0, 0, 0}, {32, 0, 0}, {64, 0, 0}, {96, 0, 0}, {0, 32, 0}, {32, 32, 0}, {64, 32, 0}, {96, 32, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.dx << ", " << c.dy);
    auto fx = rt::New<TransitionTiles>(settings(rt::New<GxRect>(0.0, 0.0, 100.0, 64.0), c.dx, c.dy, 1.0,
                                                tileData(Value(32), Value(32))));
    auto tiles = tilesOf(*fx);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(tiles.size(), c.tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
      ASSERT_TRUE(tiles[i]);
      EXPECT_EQ(tiles[i]->x, c.tiles[i].x) << "tile " << i;
      EXPECT_EQ(tiles[i]->y, c.tiles[i].y) << "tile " << i;
      EXPECT_DOUBLE_EQ(num(tiles[i], "_delay"), c.tiles[i].delay) << "tile " << i;
    }
    fx->destroy();
  }
}

TEST_F(Tiles, TheTitleGridIs56By32TilesRisingFromTheBottom) {
  auto diamond = gx::GxGraphic::fromClass(gx::GraphicTransTileDiamond::bitmapClass());
  // 1.4 * 1280 gives 56 columns of 32, and 1.4 * 720 gives 31.5 rows, rounded up to 32.
  auto region = rt::New<GxRect>(-200.0, -200.0, 1.4 * 1280, 1.4 * 720);
  auto fx = rt::New<TransitionTiles>(settings(region, 0, -1, 1.0, tileData(Value(32), Value(32), Value(diamond))));
  auto tiles = tilesOf(*fx);
  ASSERT_EQ(tiles.size(), 56u * 32u);
  for (int r = 0; r < 32; ++r) {
    // Tiles lie row by row, so r * 56 is the first of row r and 55 further on is its last.
    GxTransitionSprite* first = tiles[size_t(r) * 56];
    EXPECT_EQ(first->x, -200);
    // In doubles 1.4 * 720 falls just short of 1008, so the bottom row comes to -200 + 1007.99...
    // - 32 = 775.99..., which lands on 775 and not 776.
    EXPECT_EQ(first->y, 775 - 32 * r);
    // Rows are delayed by 1/56 each, after the column count and not the 32 rows, so the top row
    // starts at 31/56, about 0.55 s.
    EXPECT_NEAR(num(first, "_delay"), r / 56.0, 1e-12);
    EXPECT_EQ(num(tiles[size_t(r) * 56 + 55], "_delay"), num(first, "_delay"));
  }
  EXPECT_DOUBLE_EQ(num(tiles[56], "_delay"), 1.0 / 56);
  EXPECT_EQ(tiles.back()->x, -200 + 55 * 32);
  fx->destroy();
}

TEST_F(Tiles, ASizeThatCannotMakeAGridGivesNoTilesAndFinishesAtOnce) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    rt::Ref<rt::Record> tiles;
    double width, height;
  };
  // The last case would need 1e9 / 32 = 31,250,000 tiles each way, far too many to create, so it
  // has to be refused like the sizes that are zero, NaN or negative.
  const Case cases[] = {
      {"width 0", tileData(Value(0), Value(32)), 100, 64},
      {"width NaN", tileData(Value(nan), Value(32)), 100, 64},
      {"negative height", tileData(Value(32), Value(-4)), 100, 64},
      {"a huge region", tileData(Value(32), Value(32)), 1e9, 1e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traces.clear();
    auto fx = rt::New<TransitionTiles>(settings(rt::New<GxRect>(0.0, 0.0, c.width, c.height), 1, 0, 1, c.tiles));
    EXPECT_TRUE(tilesOf(*fx).empty());
    // Exactly one message per refused grid; the list was cleared before the effect was built.
    EXPECT_EQ(traces.size(), 1u);
    int calls = 0;
    fx->finishCallback = counting(calls);
    fx->start(TransitionPhase::REVEAL);
    EXPECT_TRUE(started(*fx));
    // Having no tiles to wait for, the effect ends in its first update. The timers are stepped as
    // well before the calls are counted, so that a callback sent through a timer has arrived.
    fx->update(0.025);
    EXPECT_FALSE(started(*fx));
    GxTimer_update(0.025);
    EXPECT_EQ(calls, 1);
    fx->destroy();
  }
  // Without a height the tile's own 32 lays the grid out.
  traces.clear();
  auto fx = rt::New<TransitionTiles>(
      settings(rt::New<GxRect>(0.0, 0.0, 100.0, 64.0), 1, 0, 1, tileData(Value(32), Value())));
  auto tiles = tilesOf(*fx);
  ASSERT_EQ(tiles.size(), 8u);
  // Index 4 is the first tile of the second row, as 100 / 32 makes four columns.
  EXPECT_EQ(tiles[4]->y, 32);
  EXPECT_EQ(tiles[4]->frameHeight, 32);
  EXPECT_TRUE(traces.empty());
  fx->destroy();
}

TEST_F(Tiles, DefaultTilesShareOneKeptGraphicAndTakeTheSettingsColour) {
  auto data = settings(rt::New<GxRect>(-200.0, -200.0, 1.4 * 1280, 1.4 * 720), 0, -1);
  data->color = gx::GxColor(int32_t(0xFF336699u));
  ASSERT_FALSE(data->tileData);
  auto fx = rt::New<TransitionTiles>(data);
  // Building the effect writes the defaults back into the caller's data, so the same data object
  // shows them afterwards.
  ASSERT_TRUE(data->tileData);
  EXPECT_EQ(data->tileData->get("width"), Value(32));
  EXPECT_EQ(data->tileData->get("height"), Value(32));
  EXPECT_TRUE(data->tileData->has("asset"));
  EXPECT_TRUE(data->tileData->get("asset").isNull());
  auto tiles = tilesOf(*fx);
  ASSERT_EQ(tiles.size(), 1792u);
  rt::Ref<gx::GxGraphic> shared = tiles[0]->graphic;
  ASSERT_TRUE(shared);
  // Sums over all the tiles, so that a failure prints one count instead of up to 1792 separate
  // errors.
  size_t sharing = 0, tinted = 0, fixed = 0;
  for (auto* t : tiles) {
    sharing += t->graphic == shared;
    tinted += t->color.toInt() == int32_t(0xFF336699u);
    fixed += t->scrollFactor->x == 0 && t->scrollFactor->y == 0;
  }
  EXPECT_EQ(sharing, tiles.size());
  EXPECT_EQ(tinted, tiles.size());
  EXPECT_EQ(fixed, tiles.size());
  EXPECT_TRUE(shared->persist);
  EXPECT_FALSE(shared->get_destroyOnNoUse());
  // 17 frames of 32 pixels.
  EXPECT_EQ(shared->bitmap->get_width(), 544);
  // A state switch clears the cache; the strip stays and is found again.
  fx->destroy();
  // The effect is gone by now, so only the persist flag keeps the strip; a graphic dropped here
  // would make the lookup below fail.
  GxG::bitmap->clearCache();
  EXPECT_EQ(GxG::bitmap->get(shared->key), shared);
  auto again = rt::New<GxTransitionSprite>(0.0, 0.0, 0.0);
  EXPECT_EQ(again->graphic, shared);
  again->destroy();
}

// The strip's 17 frames run from empty (0) to full (16). "in" plays 1 to 15 and "out" the same
// frames backwards, while the two end frames are animations of their own.
TEST_F(Tiles, ATileAnimatesItsPhasesAfterItsDelay) {
  auto tile = rt::New<GxTransitionSprite>(0.0, 0.0, 0.1);
  ASSERT_EQ(tile->numFrames, 17);
  // Gives an empty list for a name without an animation, which then differs from the expected
  // frames.
  auto framesOf = [&](const char* name) {
    std::vector<int32_t> out;
    auto anim = tile->animation->getByName(name);
    for (int32_t i = 0; anim && i < anim->get_numFrames(); ++i) out.push_back(rt::valueToInt(anim->frames->get(i)));
    return out;
  };
  std::vector<int32_t> in, out;
  // Inserting at the front builds 15 down to 1 in the same loop that appends 1 up to 15.
  for (int32_t i = 1; i <= 15; ++i) in.push_back(i), out.insert(out.begin(), i);
  EXPECT_EQ(framesOf("in"), in);
  EXPECT_EQ(framesOf("out"), out);
  EXPECT_EQ(framesOf("empty"), std::vector<int32_t>{0});
  EXPECT_EQ(framesOf("full"), std::vector<int32_t>{16});
  EXPECT_EQ(tile->animation->get_curAnim()->name, "full");
  EXPECT_EQ(tile->animation->frameIndex, 16);
  EXPECT_EQ(tile->status, TransitionPhase::COVERED);
  // Updated without a start, it empties once its delay is over.
  tile->update(0.05);
  EXPECT_EQ(tile->status, TransitionPhase::COVERED);
  // 0.05 + 0.06 = 0.11 passes the delay of 0.1, which the first update alone did not reach.
  tile->update(0.06);
  EXPECT_EQ(tile->status, NONE);
  EXPECT_EQ(tile->animation->get_curAnim()->name, "empty");
  EXPECT_EQ(tile->animation->frameIndex, 0);
  tile->destroy();

  // A two-frame graphic has no "in" or "out"; the tile settles all the same.
  auto small = rt::New<gx::GxSprite>();
  small->makeGraphic(64, 32, gx::GxColor::WHITE, true);
  for (int32_t phase : {TransitionPhase::COVER, TransitionPhase::REVEAL}) {
    auto two = rt::New<GxTransitionSprite>(0.0, 0.0, 0.0, Value(small->graphic), 32, 32);
    ASSERT_EQ(two->numFrames, 2);
    // The tile is put in the state opposite to the one its run ends in, so the check below can
    // pass only if the run changed it. With a delay of 0, one update is enough.
    two->setStatus(phase == TransitionPhase::COVER ? TransitionPhase::CLEAR : TransitionPhase::COVERED);
    two->start(phase);
    two->update(0.025);
    EXPECT_EQ(two->status, phase == TransitionPhase::COVER ? TransitionPhase::COVERED : TransitionPhase::CLEAR);
    two->destroy();
  }
  small->destroy();
}

TEST_F(Tiles, RunsEndOnTheirPhaseAndFinishOnceAfterTheLastTile) {
  struct Case {
    int32_t shown, run, end;
  };
  // Each run starts from the other's end state: a reveal from covered, a cover from clear.
  for (const Case& c : {Case{TransitionPhase::COVERED, TransitionPhase::REVEAL, TransitionPhase::CLEAR},
                        Case{TransitionPhase::CLEAR, TransitionPhase::COVER, TransitionPhase::COVERED}}) {
    SCOPED_TRACE(c.run);
    auto fx = rt::New<TransitionTiles>(settings(rt::New<GxRect>(0.0, 0.0, 100.0, 64.0), 1, 0));
    int calls = 0;
    fx->finishCallback = counting(calls);
    fx->setStatus(c.shown);
    for (auto* t : tilesOf(*fx)) EXPECT_EQ(t->status, c.shown);
    fx->start(c.run);
    // settledAt keeps the first step after which all tiles show the end phase, and n counts on
    // until the callback comes. The limit of 400 steps, 10 s, keeps a callback that never comes
    // from hanging the test.
    int n = 0, settledAt = -1;
    while (calls == 0 && n < 400) {
      fx->update(0.025);
      GxTimer_update(0.025);
      ++n;
      bool all = true;
      for (auto* t : tilesOf(*fx)) all = all && t->status == c.end;
      if (all && settledAt < 0) settledAt = n;
      // While even one tile is still on its way, the callback must not have run.
      if (!all) {
        EXPECT_EQ(calls, 0) << "step " << n;
      }
    }
    EXPECT_EQ(calls, 1);
    // The last tile starts after 0.75 s and plays 15 frames at 40 per second.
    EXPECT_NEAR(settledAt * 0.025, 0.75 + 0.375, 0.06);
    // The callback may come in the step in which the last tile settles, or later, but not before.
    EXPECT_GE(n, settledAt);
    for (auto* t : tilesOf(*fx)) EXPECT_EQ(t->status, c.end);
    // A further 0.25 s of updates shows that the callback does not come a second time.
    for (int i = 0; i < 10; ++i) {
      fx->update(0.025);
      GxTimer_update(0.025);
    }
    EXPECT_EQ(calls, 1);
    fx->destroy();
  }
}

TEST_F(Tiles, TheStripsDecodeToTheirShapes) {
  struct Case {
    rt::Ref<gx::GxBitmapClass> strip;
    int opaque0, opaque8, opaque16;
  };
  // Frame 16 is opaque throughout, 32 x 32 = 1024 pixels, and frame 0 nowhere. The middle frame
  // tells the shapes apart: the square has 256 there, or 16 x 16.
  const Case cases[] = {
      {gx::GraphicTransTileSquare::bitmapClass(), 0, 256, 1024},
      {gx::GraphicTransTileCircle::bitmapClass(), 0, 724, 1024},
      {gx::GraphicTransTileDiamond::bitmapClass(), 0, 480, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strip->name);
    auto b = c.strip->create();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->get_width(), 544);
    EXPECT_EQ(b->get_height(), 32);
    // Only alpha 255 counts, so partly transparent edge pixels are left out of the numbers above.
    auto opaque = [&](int frame) {
      int n = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) n += (uint32_t(b->getPixel32(frame * 32 + x, y)) >> 24) == 255;
      return n;
    };
    EXPECT_EQ(opaque(0), c.opaque0);
    EXPECT_EQ(opaque(8), c.opaque8);
    EXPECT_EQ(opaque(16), c.opaque16);
  }
  // By name, the size arguments are ignored.
  const Value args[] = {Value(3), Value(3)};
  Value byName = rt::createInstance(rt::resolveClass("gx.addons.transition.GraphicTransTileDiamond"), args);
  ASSERT_TRUE(byName.as<platform::BitmapData>());
  EXPECT_EQ(byName.as<platform::BitmapData>()->get_width(), 544);
}

TEST_F(Tiles, ATilesTransitionEntersAndLeavesInTheRealLoop) {
  useGameDefaults();
  gx::GxTransitionableState::defaultTransIn->type = "tiles";
  gx::GxTransitionableState::defaultTransOut->type = "tiles";
  auto a = rt::New<gxtest::TState>("A");
  GxG::switchState(a);
  // The switch may take several steps, as a state being left can play its own transition first.
  for (int i = 0; i < 10 && current() != a; ++i) step();
  ASSERT_EQ(current(), rt::Ref<gx::GxState>(a));
  step();
  auto* entry = dynamic_cast<gx::Transition*>(a->subState.get());
  ASSERT_TRUE(entry);
  int n = 0;
  // A sub-state change that is still pending counts as unfinished too, so the loop ends only when
  // the transition is gone and nothing is waiting to replace it.
  while ((a->subState || StateAccess::_requestSubStateReset(*a)) && n < 600) {
    step();
    ++n;
  }
  EXPECT_FALSE(a->subState);
  EXPECT_LT(n, 600);
  auto b = rt::New<gxtest::TState>("B");
  GxG::switchState(b);
  step();
  ASSERT_TRUE(a->subState);
  // A stays current with the leaving transition as its sub-state, and B takes over only after that
  // has finished.
  for (n = 0; current() != b && n < 600; ++n) step();
  EXPECT_EQ(current(), rt::Ref<gx::GxState>(b));
  EXPECT_TRUE(a->transOutFinished);
}

}  // namespace
