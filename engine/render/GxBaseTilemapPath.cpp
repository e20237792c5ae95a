// Path finding over the grid: a breadth-first distance map from the start
// cell, a walk back from the end cell along falling distances, and two ways
// of thinning the points.
#include "engine/render/GxBaseTilemap.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {

constexpr int32_t kWall = -2;
constexpr int32_t kUnvisited = -1;

// The neighbours of a cell, in the order the search and the walk take them:
// up, right, down, left, then up-right, down-right, down-left, up-left.
struct Neighbours {
  int32_t index[8];
  bool exists[8];
  // The two orthogonal cells a diagonal step passes between.
  static constexpr int kSides[4][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}};

  Neighbours(int32_t c, int32_t w, int32_t h) {
    const int32_t column = rt::imod(c, w);
    const bool up = c >= w, down = c < (h - 1) * w, left = column > 0, right = column < w - 1;
    const bool flags[8] = {up, right, down, left, up && right, right && down, down && left, left && up};
    const int32_t offsets[8] = {-w, 1, w, -1, -w + 1, w + 1, w - 1, -w - 1};
    for (int k = 0; k < 8; ++k) exists[k] = flags[k], index[k] = c + offsets[k];
  }
};

// The entry, or a wall outside the map (never reached, open or a wall: every
// test below asks for -1 or a distance of 0 or more).
int32_t entry(const std::vector<int32_t>& distances, int32_t index) {
  return index >= 0 && size_t(index) < distances.size() ? distances[size_t(index)] : kWall - 1;
}

}  // namespace

std::optional<GxBaseTilemap::Points> GxBaseTilemap::findPath(const rt::Ref<GxPoint>& start,
                                                             const rt::Ref<GxPoint>& end, bool simplify,
                                                             bool raySimplify, int32_t diagonalPolicy) {
  if (!start || !end || !_data) return std::nullopt;
  const int32_t startIndex = getTileIndexByCoords(start);
  const int32_t endIndex = getTileIndexByCoords(end);
  const int64_t cells = int64_t(widthInTiles) * heightInTiles;
  // A start or an end off the map has no path.
  if (startIndex < 0 || endIndex < 0 || startIndex >= cells || endIndex >= cells) return std::nullopt;
  if (tileCollisions(cellAt(startIndex)) > 0 || tileCollisions(cellAt(endIndex)) > 0) return std::nullopt;
  std::optional<Cells> distances = computePathDistance(startIndex, endIndex, diagonalPolicy, true);
  if (!distances) return std::nullopt;
  Points points;
  walkPath(*distances, endIndex, points);
  // The ends take the exact points asked for (a concrete tilemap that
  // answers no point for a cell leaves that entry empty).
  if (points.back()) points.back()->set(start->x, start->y);
  start->putWeak();
  if (points.front()) points.front()->set(end->x, end->y);
  end->putWeak();
  if (simplify) simplifyPath(points);
  if (raySimplify) raySimplifyPath(points);
  Points path;
  for (auto p = points.rbegin(); p != points.rend(); ++p)
    if (*p) path.push_back(*p);
  return path;
}

std::optional<GxBaseTilemap::Cells> GxBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex,
                                                                       int32_t diagonalPolicy, bool stopOnEnd) {
  const int32_t w = widthInTiles, h = heightInTiles;
  const int64_t n = int64_t(w) * h;
  if (n <= 0 || startIndex < 0 || startIndex >= n) return std::nullopt;
  Cells distances(static_cast<size_t>(n), kUnvisited);
  for (int64_t i = 0; i < n; ++i) distances[size_t(i)] = tileCollisions(cellAt(i)) != 0 ? kWall : kUnvisited;
  distances[size_t(startIndex)] = 0;
  int32_t distance = 1;
  Cells frontier{startIndex};
  bool found = false;
  while (!frontier.empty()) {
    Cells current;
    current.swap(frontier);
    for (int32_t c : current) {
      if (c == endIndex) {
        found = true;
        if (stopOnEnd) {
          frontier.clear();
          break;
        }
      }
      const Neighbours around(c, w, h);
      auto reach = [&](int k) {
        if (!around.exists[k] || entry(distances, around.index[k]) != kUnvisited) return;
        distances[size_t(around.index[k])] = distance;
        frontier.push_back(around.index[k]);
      };
      for (int k = 0; k < 4; ++k) reach(k);
      if (diagonalPolicy == 0) continue;
      for (int k = 4; k < 8; ++k) {
        const int* sides = Neighbours::kSides[k - 4];
        if (diagonalPolicy == 2 && (entry(distances, around.index[sides[0]]) == kWall ||
                                    entry(distances, around.index[sides[1]]) == kWall))
          continue;
        reach(k);
      }
    }
    ++distance;
  }
  if (!found) return std::nullopt;
  return distances;
}

void GxBaseTilemap::walkPath(const Cells& distances, int32_t index, Points& points) {
  // A loop rather than one call per step: a long maze needs no deep stack.
  for (;;) {
    points.push_back(getTileCoordsByIndex(index));
    const int32_t current = entry(distances, index);
    if (current < 0 || current == 0) return;
    const Neighbours around(index, widthInTiles, heightInTiles);
    int32_t next = -1;
    for (int k = 0; k < 8 && next < 0; ++k) {
      if (!around.exists[k]) continue;
      const int32_t d = entry(distances, around.index[k]);
      if (d >= 0 && d < current) next = around.index[k];
    }
    if (next < 0) return;
    index = next;
  }
}

void GxBaseTilemap::simplifyPath(Points& points) {
  if (points.size() < 3) return;
  rt::Ref<GxPoint> last = points[0];
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const rt::Ref<GxPoint> node = points[i], next = points[i + 1];
    if (!last || !node || !next) continue;
    // Real division: a zero divisor gives an infinity, or NaN, which equals
    // nothing.
    const double deltaPrevious = (node->x - last->x) / (node->y - last->y);
    const double deltaNext = (node->x - next->x) / (node->y - next->y);
    if (last->x == next->x || last->y == next->y || deltaPrevious == deltaNext)
      points[i] = nullptr;
    else
      last = node;
  }
}

void GxBaseTilemap::raySimplifyPath(Points& points) {
  // The anchor is the last point kept, the first entry to begin with; a point
  // goes when the ray from the anchor to the next point is clear.
  if (points.empty()) return;
  rt::Ref<GxPoint> anchor = points[0];
  for (size_t i = 1; i < points.size(); ++i) {
    if (!points[i]) continue;
    size_t next = i + 1;
    while (next < points.size() && !points[next]) ++next;
    if (next >= points.size()) return;  // the last point always stays
    if (anchor && ray(anchor, points[next]))
      points[i] = nullptr;
    else
      anchor = points[i];
  }
}

}  // namespace gx
