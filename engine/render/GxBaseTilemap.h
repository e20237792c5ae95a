#pragma once
// The tilemap base: an object of kind 3 that owns a grid of integer tile
// values. It loads the grid from text, integer arrays or a picture, rewrites
// it by auto-tiling, remapping and random variation, answers tile queries,
// records per-tile collision properties, finds paths over the grid and routes
// overlap tests to the concrete tilemap. Drawing, tile graphics, coordinate
// conversion, the ray cast and the per-tile collision test belong to a
// concrete tilemap: the base versions of those operations raise
// "<name> must be implemented". Nothing in the program creates a tilemap.
//
// Reads of the grid, a remap table or a choice list outside their bounds give
// 0, and nothing is written outside the grid; a tile value with no tile
// object counts as open (allowCollisions 0).
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GxObject.h"
#include "engine/render/GxTilemapAutoTiling.h"
#include "runtime/Record.h"
#include "runtime/Function.h"
#include "runtime/Value.h"

namespace gx {

class GxBaseTilemap : public GxObject {
  GX_CLASS(GxBaseTilemap, GxObject)
 public:
  using Cells = std::vector<int32_t>;
  using Points = std::vector<rt::Ref<GxPoint>>;

  // FULL auto-tiling: for each of the 47 masks that can occur,
  // mask + 1 - (its position among them, from 1); 0 elsewhere. Made by the
  // start-up sequence, replaceable by name.
  static Cells offsetAutoTile;
  static void bootStatics();

  GxTilemapAutoTiling auto_ = GxTilemapAutoTiling::OFF;  // "auto" by name
  int32_t widthInTiles = 0;
  int32_t heightInTiles = 0;
  int32_t totalTiles = 0;
  std::optional<Cells> customTileRemap;  // acts at the next load

  void construct();
  void destroy() override;

  // Loaders. The last four arguments of each: the auto-tiling mode (none is
  // OFF), the starting, draw and collide indices. Each returns the tilemap.
  rt::Ref<GxBaseTilemap> loadMapFromCSV(std::string mapData, const rt::Value& tileGraphic, int32_t tileWidth = 0,
                                        int32_t tileHeight = 0, std::optional<GxTilemapAutoTiling> autoTile = {},
                                        int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  rt::Ref<GxBaseTilemap> loadMapFromArray(const Cells& mapData, int32_t widthInTiles, int32_t heightInTiles,
                                          const rt::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                                          std::optional<GxTilemapAutoTiling> autoTile = {}, int32_t startingIndex = 0,
                                          int32_t drawIndex = 1, int32_t collideIndex = 1);
  rt::Ref<GxBaseTilemap> loadMapFrom2DArray(const std::vector<Cells>& mapData, const rt::Value& tileGraphic,
                                            int32_t tileWidth = 0, int32_t tileHeight = 0,
                                            std::optional<GxTilemapAutoTiling> autoTile = {},
                                            int32_t startingIndex = 0, int32_t drawIndex = 1,
                                            int32_t collideIndex = 1);
  // The picture's pixels become the cells (GxStringUtil.bitmapToCSV).
  rt::Ref<GxBaseTilemap> loadMapFromGraphic(const rt::Value& mapGraphic, bool invert, int32_t scale,
                                            const rt::Ref<rt::Array>& colorMap, const rt::Value& tileGraphic,
                                            int32_t tileWidth = 0, int32_t tileHeight = 0,
                                            std::optional<GxTilemapAutoTiling> autoTile = {},
                                            int32_t startingIndex = 0, int32_t drawIndex = 1,
                                            int32_t collideIndex = 1);

  // The tables of the next load: a replacement per tile value, the values
  // replaced at random, the values to choose from for each, the random
  // source (none: GxG.random).
  void setCustomTileMappings(std::optional<Cells> mappings, std::optional<Cells> randomIndices = {},
                             std::optional<std::vector<Cells>> randomChoices = {},
                             rt::Ref<rt::Function> randomLambda = nullptr);

  int32_t getTile(int32_t column, int32_t row) const { return cellAt(int64_t(row) * widthInTiles + column); }
  int32_t getTileByIndex(int32_t index) const { return cellAt(index); }
  int32_t getTileCollisions(int32_t tileValue) const { return tileCollisions(tileValue); }
  // The cells holding the value, ascending; none when there is none.
  std::optional<Cells> getTileInstances(int32_t tileValue) const;
  // The cells (a copy, as every typed list read by name), or with simple
  // 1 for each solid cell and 0 for each open one. None before a load.
  std::optional<Cells> getData(bool simple = false) const;
  bool setTile(int32_t column, int32_t row, int32_t tileValue, bool updateGraphics = true);
  bool setTileByIndex(int32_t index, int32_t tileValue, bool updateGraphics = true);
  void setTileProperties(int32_t tileValue, int32_t allowCollisions = ANY, const rt::Value& callback = {},
                         const rt::Value& callbackFilter = {}, int32_t range = 1);
  rt::Ref<GxRect> getBounds(rt::Ref<GxRect> bounds = nullptr);

  bool overlaps(const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace = false,
                rt::Ref<GxCamera> camera = nullptr) override;
  bool overlapsAt(double x, double y, const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace = false,
                  rt::Ref<GxCamera> camera = nullptr) override;
  bool overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace = false,
                     rt::Ref<GxCamera> camera = nullptr) override;
  bool tileAtPointAllowsCollisions(const rt::Ref<GxPoint>& point);

  // Path finding (GxBaseTilemapPath.cpp). diagonalPolicy: 0 no diagonal
  // steps, 1 into any open cell, 2 only between two open cells. The path
  // runs from the start point to the end point; none when there is none.
  std::optional<Points> findPath(const rt::Ref<GxPoint>& start, const rt::Ref<GxPoint>& end, bool simplify = true,
                                 bool raySimplify = false, int32_t diagonalPolicy = 2);
  // Steps from the start cell per cell (-2 wall, -1 not reached); none when
  // the end cell was not reached.
  std::optional<Cells> computePathDistance(int32_t startIndex, int32_t endIndex, int32_t diagonalPolicy,
                                           bool stopOnEnd = true);
  // Appends the points from the cell back to the start cell (distance 0).
  void walkPath(const Cells& distances, int32_t index, Points& points);
  // Empty the entries that lie on a straight line between their neighbours.
  void simplifyPath(Points& points);
  // Empty the entries the ray cast can see past.
  void raySimplifyPath(Points& points);

  // What a concrete tilemap provides; each base version raises.
  virtual void updateTile(int32_t tileValue);
  virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const rt::Value& tileGraphic);
  virtual void initTileObjects();
  virtual void updateMap();
  virtual void computeDimensions();
  virtual int32_t getTileIndexByCoords(const rt::Ref<GxPoint>& coord);
  virtual rt::Ref<GxPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true);
  virtual bool ray(const rt::Ref<GxPoint>& start, const rt::Ref<GxPoint>& end, rt::Ref<GxPoint> result = nullptr,
                   double resolution = 1);
  // Calls callback (two objects, giving bool) for object against each
  // overlapping tile; flipCallbackParams: the tilemap was the second object
  // of the pair.
  virtual bool overlapsWithCallback(const rt::Ref<GxObject>& object, const rt::Value& callback,
                                    bool flipCallbackParams = false, const rt::Ref<GxPoint>& position = nullptr);
  virtual void setDirty(bool dirty = true);

 protected:
  std::optional<Cells> _randomIndices;
  std::optional<std::vector<Cells>> _randomChoices;
  rt::Ref<rt::Function> _randomLambda;
  std::vector<rt::Ref<GxObject>> _tileObjects;  // one per tile value, from the concrete tilemap
  int32_t _startingIndex = 0;
  std::optional<Cells> _data;
  int32_t _drawIndex = 0;
  int32_t _collideIndex = 0;

  void initVars() override;
  rt::Ref<GxBaseTilemap> loadMapHelper(const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                       std::optional<GxTilemapAutoTiling> autoTile, int32_t startingIndex,
                                       int32_t drawIndex, int32_t collideIndex);
  void postGraphicLoad();
  void applyAutoTile();
  void autoTile(int32_t index);
  void autoTileFull(int32_t index);
  void applyCustomRemap();
  void randomizeIndices();

  // The group walks of overlaps and overlapsAt (x and y unused by the first).
  bool tilemapOverlapsCallback(const rt::Ref<GxBasic>& objectOrGroup, double x, double y, bool inScreenSpace,
                               rt::Ref<GxCamera> camera);
  bool tilemapOverlapsAtCallback(const rt::Ref<GxBasic>& objectOrGroup, double x, double y, bool inScreenSpace,
                                 rt::Ref<GxCamera> camera);

  // The cell, or 0 outside the grid.
  int32_t cellAt(int64_t index) const {
    return _data && index >= 0 && index < int64_t(_data->size()) ? (*_data)[size_t(index)] : 0;
  }
  bool inData(int64_t index) const { return _data && index >= 0 && index < int64_t(_data->size()); }
  // allowCollisions of the value's tile object, 0 when it has none.
  int32_t tileCollisions(int32_t tileValue) const;

 private:
  // The object test of overlapsAt: the concrete test at (x, y).
  bool overlapsObjectAtPosition(double x, double y, const rt::Ref<GxBasic>& object);
  // The 3 x 3 block around a changed cell, re-tiled in reading order.
  void retileAround(int32_t index);
};

}  // namespace gx
