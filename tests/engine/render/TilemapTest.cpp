// The tilemap base over a small concrete tilemap: the text, array and 2D
// loaders, the common tail, auto-tiling, remapping and random variation, tile
// access and properties, the operations a concrete tilemap must provide, and
// the overlap routing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxBaseTilemap.h"
#include "platform/assets/Assets.h"
#include "platform/bitmap/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/GridTilemap.h"
#include "tests/engine/render/RenderFixture.h"

using gx::GxBaseTilemap;
using gx::GxObject;
using gx::GxTilemapAutoTiling;
using gxtest::GridTilemap;
using rt::Ref;
using rt::Value;
using Cells = std::vector<int32_t>;

namespace {

// Drives the tilemap code through a small concrete map that logs the hook calls it receives, the
// tile values it redraws and the objects it tests. Each test starts with a new map, usually fills
// it through load, and compares its flat, row by row cell list or its logs with worked-out
// numbers. The logs keep growing from call to call, so tests clear them just before the step they
// measure. Expected failures go through errorOf, which turns a raised runtime error into its text.
// The asset registry and the static offset table outlive a test, so the tests that change them put
// them back.
class Tilemap : public gxtest::RenderTest {
 protected:
  Ref<GridTilemap> map;

  void SetUp() override {
    RenderTest::SetUp();
    map = rt::New<GridTilemap>();
  }

  // Zero tile sizes leave the choice to the map, which comes out at 16 x 16 here: three columns by
  // two rows measure 48 x 32 in TileAccess. Loading again replaces the cells of the same map, so
  // one test can run several layouts.
  Ref<GridTilemap> load(const std::vector<Cells>& rows, GxTilemapAutoTiling mode = GxTilemapAutoTiling::OFF) {
    map->loadMapFrom2DArray(rows, Value(), 0, 0, mode);
    return map;
  }
};

// An empty result means that nothing was raised. Exceptions other than rt::Error are not caught
// here and fail the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.value().asString();
  }
  return "";
}

TEST_F(Tilemap, StartsEmptyImmovableAndOfTheTilemapKind) {
  EXPECT_EQ(map->gxType, 3);
  EXPECT_TRUE(map->immovable);
  EXPECT_FALSE(map->moves);
  EXPECT_FALSE(map->getData().has_value());
  // The mode is read by name because auto is a C++ keyword and cannot name a member.
  EXPECT_EQ(rt::getProperty(Value(map), "auto"), rt::toValue(GxTilemapAutoTiling::OFF));
  EXPECT_EQ(map->getTile(0, 0), 0);  // no data: reads give 0
}

TEST_F(Tilemap, TextMapsReadRowsAndCells) {
  struct Row {
    const char* text;
    int32_t width, height;
    Cells cells;
    const char* error;
  };
  // The first row sets the width. A trailing comma and blank lines add no cells, a lone carriage
  // return ends a row, and a number is read up to its first non-digit. A short row is an error,
  // where a long one is cut. 0xFFFFFFFF reads as -1 and so becomes 0, while 99999999999 stops at
  // the largest 32-bit value.
  const Row rows[] = {
      {"1,0,\r\n  \n0, 2\n", 2, 2, {1, 0, 0, 2}, ""},
      {"1,2\n3,4,5", 2, 2, {1, 2, 3, 4}, ""},  // a longer row is cut
      {"1,2\n3", 0, 0, {}, "String in row 1, column 1 is not a valid integer: \"null\""},
      {"12ab,1", 2, 1, {12, 1}, ""},
      {"1,ab", 0, 0, {}, "String in row 0, column 1 is not a valid integer: \"ab\""},
      {"0x1F, 0x1F,0X10", 3, 1, {31, 0, 16}, ""},
      {"0xFFFFFFFF,-7,99999999999", 3, 1, {0, 0, 2147483647}, ""},  // negatives become 0
      {"\t5 \r 6\r\n\n\n", 1, 2, {5, 6}, ""},
      {"", 0, 0, {}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // A new map for each row, so that a load that raised halfway leaves nothing behind for the
    // next one.
    map = rt::New<GridTilemap>();
    const std::string error = errorOf([&] { EXPECT_EQ(map->loadMapFromCSV(r.text, Value()), map); });
    EXPECT_EQ(error, r.error);
    // A non-empty error text means the load raised, so the sizes in that row are fillers and are
    // not compared.
    if (*r.error) continue;
    EXPECT_EQ(map->widthInTiles, r.width);
    EXPECT_EQ(map->heightInTiles, r.height);
    EXPECT_EQ(map->cells(), r.cells);
    EXPECT_EQ(map->totalTiles, int32_t(r.cells.size()));
  }
}

TEST_F(Tilemap, AnAssetIdLoadsTheAssetsText) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gx-tilemap-test.csv";
  // The stream is a temporary: it closes, and so flushes, at the end of this statement, before the
  // loader opens the file.
  std::ofstream(file) << "0,1\n1,0\n";
  platform::Assets::registerFile("maps/room.csv", platform::AssetType::TEXT, file.string());
  // Read as map text, this id would raise for not being an integer, so the cells below can only
  // have come from the file.
  map->loadMapFromCSV("maps/room.csv", Value());
  platform::Assets::unregister("maps/room.csv");
  std::filesystem::remove(file);
  EXPECT_EQ(map->cells(), (Cells{0, 1, 1, 0}));
}

TEST_F(Tilemap, APictureLoadsBlackPixelsAsSolid) {
  auto picture = rt::New<platform::BitmapData>(3, 1, false, int32_t(0xFFFFFFFF));
  picture->setPixel32(1, 0, int32_t(0xFF000000));
  map->loadMapFromGraphic(Value(picture), false, 1, nullptr, Value());
  EXPECT_EQ(map->cells(), (Cells{0, 1, 0}));
  // Inverted, the white pixels become solid, and scale 2 turns each pixel into a 2 x 2 block: 3 x
  // 1 pixels give 6 x 2 cells.
  map->loadMapFromGraphic(Value(picture), true, 2, nullptr, Value());
  EXPECT_EQ(map->widthInTiles, 6);
  EXPECT_EQ(map->cells(), (Cells{1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1}));
}

TEST_F(Tilemap, TheCommonTailRunsInOrderAndAutoTilingForcesTheIndices) {
  // Two columns of 8 and two rows of 4 give the 16 x 8 size below. Without a tiling mode the three
  // indices 5, 7 and 9 are kept as passed.
  map->loadMapFromArray({1, -3, 0, 2}, 2, 2, Value(), 8, 4, std::nullopt, 5, 7, 9);
  EXPECT_EQ(map->calls, (std::vector<std::string>{"cacheGraphics", "initTileObjects", "computeDimensions", "updateMap"}));
  EXPECT_EQ(map->cells(), (Cells{1, 0, 0, 2}));
  EXPECT_EQ(map->get_width(), 16);
  EXPECT_EQ(map->get_height(), 8);
  EXPECT_EQ(rt::field(Value(map), "_startingIndex"), Value(5));
  EXPECT_EQ(rt::field(Value(map), "_drawIndex"), Value(7));
  EXPECT_EQ(rt::field(Value(map), "_collideIndex"), Value(9));
  for (auto mode : {GxTilemapAutoTiling::AUTO, GxTilemapAutoTiling::ALT, GxTilemapAutoTiling::FULL}) {
    map->loadMapFromArray({0}, 1, 1, Value(), 0, 0, mode, 5, 7, 9);
    EXPECT_EQ(rt::field(Value(map), "_startingIndex"), Value(1));
    EXPECT_EQ(rt::field(Value(map), "_drawIndex"), Value(1));
    EXPECT_EQ(rt::field(Value(map), "_collideIndex"), Value(1));
  }
  // No rows: an empty map.
  load({});
  EXPECT_EQ(map->widthInTiles, 0);
  EXPECT_EQ(map->heightInTiles, 0);
  EXPECT_EQ(map->totalTiles, 0);
}

TEST_F(Tilemap, AutoTilingByTheNeighbours) {
  using M = GxTilemapAutoTiling;
  struct Row {
    const char* what;
    M mode;
    std::vector<Cells> rows;
    int32_t column, row, tile;
  };
  // AUTO adds 1 for a solid cell above, 2 right, 4 below and 8 left, then 1 more. Cells beyond the
  // edge count as solid, so the top-left corner gives 1 + 8 + 1 = 10. Both ALT rows have four
  // solid sides, which AUTO would number 16; the open diagonals change that to 3 or 9. FULL
  // ignores a diagonal whose adjoining sides are open, so that cell gets the same tile as an
  // isolated one.
  const Row rows[] = {
      {"AUTO lone cell", M::AUTO, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, 1, 1},
      {"AUTO top-left corner", M::AUTO, {{1, 0}, {0, 0}}, 0, 0, 10},
      {"AUTO surrounded", M::AUTO, {{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}, 1, 1, 16},
      {"ALT open upper-left", M::ALT, {{0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 1, 1, 3},
      {"ALT both lower open", M::ALT, {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}}, 1, 1, 9},
      {"FULL isolated", M::FULL, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, 1, 1},
      {"FULL enclosed", M::FULL, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 1, 1, 47},
      {"FULL diagonal only", M::FULL, {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, 1, 1},
      {"FULL empty stays", M::FULL, {{1, 0}}, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.rows, r.mode);
    EXPECT_EQ(map->getTile(r.column, r.row), r.tile);
  }
  // A zero width cannot be auto-tiled.
  EXPECT_EQ(errorOf([&] { map->loadMapFromArray({1}, 0, 1, Value(), 0, 0, M::AUTO); }), "Mod by 0 Error.");
}

TEST_F(Tilemap, TheFullOffsetsNumberThe47MasksInOrder) {
  const Cells masks = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
                       69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
                       125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};
  const Cells& offsets = GxBaseTilemap::offsetAutoTile;
  ASSERT_EQ(offsets.size(), 256u);
  // A tile is its mask minus the mask's offset plus 1. Mask 255 is the last of the 47, at position
  // 46, so its offset is 209 and its tile 255 - 209 + 1 = 47.
  for (size_t i = 0; i < masks.size(); ++i) EXPECT_EQ(masks[i] - offsets[size_t(masks[i])] + 1, int32_t(i) + 1);
  int32_t nonZero = 0;
  for (int32_t o : offsets) nonZero += o != 0;
  // The 45 listed masks from 4 up all need an offset, so this total also proves that the entries
  // for unlisted masks are 0.
  EXPECT_EQ(nonZero, 45);  // masks 0 and 1 need no offset
  // Replaceable by name.
  const Value saved = rt::getStatic(rt::classValueOf<GxBaseTilemap>(), "offsetAutoTile");
  rt::setStatic(rt::classValueOf<GxBaseTilemap>(), "offsetAutoTile", Value(rt::newArray()));
  // The eight neighbours of a single cell all lie off the map and count as solid, which gives mask
  // 255.
  load({{1}}, GxTilemapAutoTiling::FULL);
  EXPECT_EQ(map->getTile(0, 0), 256);  // mask 255, no offset
  rt::setStatic(rt::classValueOf<GxBaseTilemap>(), "offsetAutoTile", saved);
}

TEST_F(Tilemap, RemapThenRandomVariation) {
  // Draws 0.0, 0.5, 0.99, ... in turn.
  const double draws[] = {0.0, 0.5, 0.99};
  int drawn = 0;
  auto lambda = rt::fn([&](rt::Args) { return Value(draws[drawn++ % 3]); });
  // The first list is indexed by the old tile. The second and third run in parallel: tile 2 picks
  // from {7, 8} and tile 3 from the empty list. Draws 0.0 and 0.5 over two choices select
  // positions 0 and 1.
  map->setCustomTileMappings(Cells{0, 2, 2, 3}, Cells{2, 3}, std::vector<Cells>{{7, 8}, {}}, lambda);
  // 1 and 2 become 2, then each 2 picks from {7, 8}; 3 has an empty list: 0;
  // 5 is past the table and stays.
  load({{1, 2, 3, 5}});
  EXPECT_EQ(map->cells(), (Cells{7, 8, 0, 5}));
  // The tile with the empty list still uses up a draw, while 5, which is not a random index, takes
  // none.
  EXPECT_EQ(drawn, 3);
  // Random indices without choices raise, the tables stay.
  EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(Cells{0, 4}, Cells{4}, std::nullopt, nullptr); }),
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function.");
  // The tables that stay are the ones just passed, not the earlier ones: they are stored even
  // though the call raises.
  EXPECT_EQ(map->customTileRemap, (Cells{0, 4}));
  EXPECT_EQ(rt::fromValue<Cells>(rt::field(Value(map), "_randomIndices")), Cells{4});
}

TEST_F(Tilemap, RandomVariationDefaultsToTheSeededGenerator) {
  map->setCustomTileMappings(std::nullopt, Cells{1}, std::vector<Cells>{{3, 4, 5, 6}});
  gx::GxG::random->set_initialSeed(42);
  load({{1, 1, 1, 1, 1, 1, 1, 1}});
  const Cells first = map->cells();
  // Going back to the same seed repeats the draws, so an equal result shows that the choices come
  // from this generator when no function is given.
  gx::GxG::random->set_initialSeed(42);
  load({{1, 1, 1, 1, 1, 1, 1, 1}});
  EXPECT_EQ(map->cells(), first);
  for (int32_t v : first) EXPECT_TRUE(v >= 3 && v <= 6) << v;
}

TEST_F(Tilemap, TileAccess) {
  load({{0, 2, 0}, {2, 0, 1}});
  EXPECT_EQ(map->getTile(1, 0), 2);
  // Index 5 is column 2 of row 1: 1 * 3 + 2.
  EXPECT_EQ(map->getTileByIndex(5), 1);
  EXPECT_EQ(map->getTileByIndex(6), 0);
  EXPECT_EQ(map->getTileByIndex(-1), 0);
  EXPECT_EQ(map->getTileInstances(2), (Cells{1, 3}));
  // A tile that appears nowhere gives no list at all, not an empty one.
  EXPECT_FALSE(map->getTileInstances(9).has_value());
  EXPECT_EQ(map->getData(true), (Cells{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(map->getTileCollisions(2), GxObject::ANY);
  EXPECT_EQ(map->getTileCollisions(99), 0);  // no tile object
  auto bounds = map->getBounds();
  EXPECT_EQ(bounds->width, 48);
  EXPECT_EQ(bounds->height, 32);
  bounds->put();
}

TEST_F(Tilemap, SettingTiles) {
  load({{0, 2, 0}, {2, 0, 1}});
  map->calls.clear();
  EXPECT_TRUE(map->setTile(2, 0, 1));
  EXPECT_EQ(map->calls, (std::vector<std::string>{"setDirty", "updateTile"}));
  // The log holds the tile's value, here 1, and not the index of its cell, which is 2.
  EXPECT_EQ(map->updatedTiles, Cells{1});
  EXPECT_TRUE(map->setTileByIndex(0, 3, false));  // no graphics update
  EXPECT_EQ(map->calls.size(), 2u);
  struct Bad {
    int32_t column, row;
  };
  // Column and row must be checked separately: (3, 0) and (-1, 1) would flatten to the valid
  // indices 3 and 2 and write to a cell in another row.
  for (Bad b : {Bad{3, 0}, Bad{0, 2}, Bad{-1, 1}, Bad{1, -1}}) EXPECT_FALSE(map->setTile(b.column, b.row, 9));
  EXPECT_FALSE(map->setTileByIndex(-1, 9));
  EXPECT_FALSE(map->setTileByIndex(6, 9));
  EXPECT_EQ(map->cells(), (Cells{3, 2, 1, 2, 0, 1}));
}

TEST_F(Tilemap, SettingATileUnderAutoTilingRetilesItsBlockInReadingOrder) {
  load({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, GxTilemapAutoTiling::AUTO);
  map->calls.clear();
  EXPECT_TRUE(map->setTile(3, 1, 1));  // the right edge: a 3 x 2 block
  EXPECT_EQ(map->calls, (std::vector<std::string>{"setDirty", "updateTile", "updateTile", "updateTile", "updateTile",
                                                  "updateTile", "updateTile"}));
  // Columns 2 and 3 of rows 0 to 2, left to right: the changed cell comes fourth, and empty cells
  // stay 0.
  EXPECT_EQ(map->updatedTiles, (Cells{0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(map->getTile(3, 1), 3);  // right edge only: 2 + 1
  map->updatedTiles.clear();
  EXPECT_TRUE(map->setTile(2, 1, 1));
  // The new neighbour turns (3, 1) into a right-edge cell with a left one.
  EXPECT_EQ(map->updatedTiles, (Cells{0, 0, 0, 0, 3, 11, 0, 0, 0}));
}

TEST_F(Tilemap, TileProperties) {
  load({{0, 6}});  // tile objects 0 to 6: seven of them
  // Tile plus range may not exceed the number of tile objects: 5 + 3 = 8 is over 7. The check
  // comes before any write, so tile 5 keeps its collisions.
  EXPECT_EQ(errorOf([&] { map->setTileProperties(5, GxObject::ANY, Value(), Value(), 3); }),
            "Index 8 exceeds the maximum tile index of 7. Please verify the Tile (5) and Range (3) parameters.");
  EXPECT_EQ(map->tileObject(5)->allowCollisions, GxObject::ANY);  // unchanged
  auto callback = rt::fn([](rt::Args) { return Value(true); });
  map->setTileProperties(4, GxObject::UP, Value(callback), Value("filter"), 2);
  for (int32_t t : {4, 5}) {
    EXPECT_EQ(map->tileObject(t)->allowCollisions, GxObject::UP);
    EXPECT_EQ(rt::field(Value(map->tileObject(t)), "callbackFunction"), Value(callback));
    EXPECT_EQ(rt::field(Value(map->tileObject(t)), "filter"), Value("filter"));
  }
  // A range below 1 counts as 1, so tile 6 ends exactly at the limit of 7 and passes, and the
  // tiles before it are not touched.
  map->setTileProperties(6, GxObject::NONE, Value(), Value(), -4);  // range 1
  EXPECT_EQ(map->tileObject(6)->allowCollisions, GxObject::NONE);
  EXPECT_EQ(map->tileObject(3)->allowCollisions, GxObject::ANY);
  map->destroy();
  EXPECT_FALSE(map->getData().has_value());
}

TEST_F(Tilemap, TheBaseOperationsMustBeImplemented) {
  auto base = rt::New<GxBaseTilemap>();
  const Value b(base);
  // Each name also begins the expected message. The arguments match the operation, so the error
  // comes from its body and not from the call.
  const std::pair<const char*, std::vector<Value>> operations[] = {
      {"updateTile", {Value(0)}},
      {"cacheGraphics", {Value(0), Value(0), Value()}},
      {"initTileObjects", {}},
      {"updateMap", {}},
      {"computeDimensions", {}},
      {"getTileIndexByCoords", {Value(gx::GxPoint::get())}},
      {"getTileCoordsByIndex", {Value(0)}},
      {"ray", {Value(gx::GxPoint::get()), Value(gx::GxPoint::get())}},
      {"overlapsWithCallback", {Value(rt::New<GxObject>())}},
      {"setDirty", {}},
  };
  for (const auto& [name, args] : operations)
    EXPECT_EQ(errorOf([&] { rt::callMethod(b, name, args); }), std::string(name) + " must be implemented");
  // A load reaches the first of them.
  EXPECT_EQ(errorOf([&] { base->loadMapFromArray({1}, 1, 1, Value()); }), "cacheGraphics must be implemented");
}

TEST_F(Tilemap, OverlapsRouteThroughGroupsToTheConcreteTest) {
  load({{0, 1}});
  auto inside = rt::New<GxObject>(20, 2, 4, 4);   // over the solid tile
  auto outside = rt::New<GxObject>(2, 2, 4, 4);   // over the open one
  EXPECT_TRUE(map->overlaps(inside));
  EXPECT_FALSE(map->overlaps(outside));
  auto inner = rt::New<gx::GxGroup>();
  inner->add(inside);
  auto outer = rt::New<gx::GxGroup>();
  outer->add(outside);
  outer->add(inner);
  map->overlapped.clear();
  EXPECT_TRUE(map->overlaps(outer));
  // Nested groups are walked in member order, and a miss on the first object does not end the
  // search.
  EXPECT_EQ(map->overlapped, (std::vector<GxObject*>{outside.get(), inside.get()}));
  // Another kind: false, without reaching the concrete test.
  map->overlapped.clear();
  EXPECT_FALSE(map->overlaps(rt::New<gx::GxBasic>()));
  EXPECT_FALSE(map->overlapsAt(0, 0, rt::New<gx::GxBasic>()));
  EXPECT_TRUE(map->overlapped.empty());
  // At a position: the map's scratch point holds it.
  EXPECT_FALSE(map->overlapsAt(100, 0, outer));
  ASSERT_TRUE(map->lastPosition);
  EXPECT_EQ(map->lastPosition->x, 100);
  // Moved 16 to the left, the solid cell spans x 0 to 16 and covers the object at x 2 to 6.
  EXPECT_TRUE(map->overlapsAt(-16, 0, outside));
  // An object asking about the tilemap is routed to it.
  EXPECT_TRUE(inside->overlaps(map));
}

TEST_F(Tilemap, PointsAskTheTileUnderThem) {
  mainCamera();
  load({{0, 1}});
  // With 16-wide cells, x 20 falls in the solid column 1 and x 3 in the open column 0.
  EXPECT_TRUE(map->overlapsPoint(gx::GxPoint::weak(20, 3)));
  EXPECT_FALSE(map->overlapsPoint(gx::GxPoint::weak(3, 3)));
  EXPECT_FALSE(map->overlapsPoint(gx::GxPoint::weak(-3, 3)));  // off the map
  gx::GxG::camera->scroll->set(10, 0);
  // This point is not weak, so it is still the test's own after the call and can be read. Both 30
  // and 20 lie in the solid column, so the check on x is what shows that the scroll was taken off.
  auto p = gx::GxPoint::get(30, 3);
  EXPECT_TRUE(map->overlapsPoint(p, true));  // the scroll comes off the point itself
  EXPECT_EQ(p->x, 20);
  p->set(10, 0);
  EXPECT_FALSE(map->tileAtPointAllowsCollisions(p));
  p->put();
}

}  // namespace
