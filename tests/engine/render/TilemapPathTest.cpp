// Path finding over the tilemap's grid: the distance map and its diagonal
// policies, the walk back, the two thinning passes, and the cases with no
// path.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GxBaseTilemap.h"
#include "runtime/Error.h"
#include "tests/engine/render/GridTilemap.h"
#include "tests/engine/render/RenderFixture.h"

using gx::GxPoint;
using gxtest::GridTilemap;
using rt::Ref;
using Cells = std::vector<int32_t>;
using Points = gx::GxBaseTilemap::Points;

namespace {

class TilemapPath : public gxtest::RenderTest {
 protected:
  Ref<GridTilemap> map;

  void SetUp() override {
    RenderTest::SetUp();
    map = rt::New<GridTilemap>();
  }

  void load(const std::vector<Cells>& rows) { map->loadMapFrom2DArray(rows, rt::Value(), 10, 10); }
  // The middle of a cell.
  static Ref<GxPoint> cell(int32_t column, int32_t row) { return GxPoint::get(column * 10 + 5, row * 10 + 5); }
  static std::vector<std::pair<double, double>> coords(const Points& points) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : points) out.emplace_back(p ? p->x : -1, p ? p->y : -1);
    return out;
  }
  using Coords = std::vector<std::pair<double, double>>;
};

TEST_F(TilemapPath, TheSameCellGivesOnePointAtTheEnd) {
  load({{0, 0}, {0, 0}});
  auto path = map->findPath(GxPoint::get(2, 3), GxPoint::get(7, 8));
  ASSERT_TRUE(path);
  EXPECT_EQ(coords(*path), (Coords{{7, 8}}));
}

TEST_F(TilemapPath, DistancesFollowTheDiagonalPolicy) {
  load({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  struct Row {
    int32_t policy, distance;
  };
  for (Row r : {Row{2, 2}, Row{1, 2}, Row{0, 4}}) {
    auto distances = map->computePathDistance(0, 8, r.policy);
    ASSERT_TRUE(distances);
    EXPECT_EQ((*distances)[8], r.distance) << r.policy;
  }
  // Corner walls: policy 2 refuses to squeeze between them, 1 takes the step.
  load({{0, 1}, {1, 0}});
  EXPECT_FALSE(map->computePathDistance(0, 3, 2));
  EXPECT_FALSE(map->findPath(cell(0, 0), cell(1, 1)));
  auto squeezed = map->findPath(cell(0, 0), cell(1, 1), true, false, 1);
  ASSERT_TRUE(squeezed);
  EXPECT_EQ(coords(*squeezed), (Coords{{5, 5}, {15, 15}}));
  // Without stopping at the end the whole area is measured; an end never
  // reached still gives none.
  load({{0, 0, 1, 0}, {0, 0, 1, 0}});
  EXPECT_FALSE(map->computePathDistance(0, 3, 2, false));
  auto all = map->computePathDistance(0, 1, 2, false);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (Cells{0, 1, -2, -1, 1, 1, -2, -1}));
}

TEST_F(TilemapPath, NoPath) {
  load({{0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}});
  struct Row {
    const char* what;
    Ref<GxPoint> start, end;
  };
  const Row rows[] = {
      {"walled-off end", cell(0, 0), cell(3, 1)},
      {"solid start", cell(0, 2), cell(1, 1)},
      {"solid end", cell(0, 0), cell(2, 0)},
      {"start off the map", GxPoint::get(-5, 5), cell(1, 1)},
      {"end off the map", cell(0, 0), GxPoint::get(5, 500)},
  };
  for (const Row& r : rows) EXPECT_FALSE(map->findPath(r.start, r.end)) << r.what;
  EXPECT_FALSE(rt::New<GridTilemap>()->findPath(cell(0, 0), cell(0, 0)));  // no map
}

TEST_F(TilemapPath, PathsRunFromTheStartPointToTheEndPoint) {
  load({{0, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  auto path = map->findPath(GxPoint::get(1, 2), GxPoint::get(3, 24), false);
  ASSERT_TRUE(path);
  EXPECT_EQ(coords(*path), (Coords{{1, 2}, {15, 5}, {25, 5}, {25, 15}, {25, 25}, {15, 25}, {3, 24}}));
  // Simplified: the middle of the right-hand column goes.
  auto simplified = map->findPath(GxPoint::get(1, 2), GxPoint::get(3, 24));
  ASSERT_TRUE(simplified);
  EXPECT_EQ(coords(*simplified), (Coords{{1, 2}, {15, 5}, {25, 5}, {25, 25}, {15, 25}, {3, 24}}));
  // Weak points go back to their pool, and the result holds new points.
  auto start = GxPoint::weak(5, 5), end = GxPoint::weak(5, 25);
  auto weakPath = map->findPath(start, end, false);
  ASSERT_TRUE(weakPath);
  EXPECT_NE(weakPath->front().get(), start.get());
  EXPECT_EQ(weakPath->front()->x, 5);
  EXPECT_EQ(weakPath->back()->y, 25);
}

TEST_F(TilemapPath, SimplifyDropsStraightRunsAndKeepsCorners) {
  auto points = [](Coords c) {
    Points out;
    for (auto [x, y] : c) out.push_back(GxPoint::get(x, y));
    return out;
  };
  struct Row {
    const char* what;
    Coords in, out;
  };
  const Row rows[] = {
      {"diagonal", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {-1, -1}, {2, 2}}},
      {"L turn", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {"straight run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {-1, -1}, {-1, -1}, {3, 0}}},
      {"vertical", {{4, 0}, {4, 1}, {4, 2}}, {{4, 0}, {-1, -1}, {4, 2}}},
      {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
  };
  for (const Row& r : rows) {
    Points p = points(r.in);
    map->simplifyPath(p);
    EXPECT_EQ(coords(p), r.out) << r.what;
  }
}

TEST_F(TilemapPath, RaySimplifyKeepsThePointsTheRayCannotSeePast) {
  // A wall in the middle column except at the bottom: the path bends round it.
  load({{0, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  auto plain = map->findPath(cell(0, 0), cell(2, 0), false, false, 0);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size(), 7u);
  auto rayed = map->findPath(cell(0, 0), cell(2, 0), false, true, 0);
  ASSERT_TRUE(rayed);
  // Each kept point sees the next one with no solid tile between.
  for (size_t i = 0; i + 1 < rayed->size(); ++i) EXPECT_TRUE(map->ray((*rayed)[i], (*rayed)[i + 1]));
  EXPECT_LT(rayed->size(), plain->size());
  EXPECT_EQ(coords(*rayed).front(), (std::pair<double, double>{5, 5}));
  EXPECT_EQ(coords(*rayed).back(), (std::pair<double, double>{25, 5}));
  // The base's ray raises.
  Points p{GxPoint::get(0, 0), GxPoint::get(1, 0), GxPoint::get(2, 0)};
  auto base = rt::New<gx::GxBaseTilemap>();
  try {
    base->raySimplifyPath(p);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value(), rt::Value("ray must be implemented"));
  }
}

TEST_F(TilemapPath, ALongSerpentineMazeIsWalkedWithoutDeepRecursion) {
  // Rows of open corridors joined at alternate ends: 50 corridors of 100.
  const int32_t width = 101, corridors = 50;
  std::vector<Cells> rows;
  for (int32_t c = 0; c < corridors; ++c) {
    rows.push_back(Cells(size_t(width), 0));
    if (c + 1 == corridors) break;
    Cells wall(size_t(width), 1);
    wall[c % 2 == 0 ? size_t(width - 1) : 0] = 0;
    rows.push_back(wall);
  }
  load(rows);
  // The last corridor, entered from the right, ends at the left.
  const int32_t lastRow = int32_t(rows.size()) - 1;
  auto path = map->findPath(cell(0, 0), cell(0, lastRow), false);
  ASSERT_TRUE(path);
  EXPECT_GT(path->size(), 5000u);
  // Simplified, only the corners remain.
  auto corners = map->findPath(cell(0, 0), cell(0, lastRow));
  ASSERT_TRUE(corners);
  EXPECT_LT(corners->size(), 4u * corridors);
}

}  // namespace
