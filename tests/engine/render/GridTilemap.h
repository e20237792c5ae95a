#pragma once
// A small concrete tilemap for the tilemap tests: square tiles (16 px unless
// the load names a size) from the tilemap's position, one tile object per
// value up to the largest loaded value (0 open, the rest solid), and a log
// of the concrete operations the base calls.
#include <string>
#include <vector>

#include "engine/render/GxBaseTilemap.h"

namespace gxtest {

// A tile object with the two fields the tile properties write by name.
class GridTile : public gx::GxObject {
  GX_CLASS(GridTile, gx::GxObject)
 public:
  rt::Value callbackFunction;
  rt::Value filter;
};

class GridTilemap : public gx::GxBaseTilemap {
  GX_CLASS(GridTilemap, gx::GxBaseTilemap)
 public:
  std::vector<std::string> calls;      // the concrete operations, in order
  std::vector<int32_t> updatedTiles;   // what updateTile was given
  int32_t tileWidth = 16, tileHeight = 16;
  int32_t extraTileObjects = 0;        // tile objects past the largest value
  std::vector<std::pair<double, double>> rays;  // the start of each ray asked
  rt::Ref<gx::GxPoint> lastPosition;   // overlapsWithCallback's position
  std::vector<gx::GxObject*> overlapped;

  void updateTile(int32_t tileValue) override;
  void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const rt::Value& tileGraphic) override;
  void initTileObjects() override;
  void updateMap() override;
  void computeDimensions() override;
  int32_t getTileIndexByCoords(const rt::Ref<gx::GxPoint>& coord) override;
  rt::Ref<gx::GxPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true) override;
  // Clear when no sample along the segment (every quarter tile) is solid.
  bool ray(const rt::Ref<gx::GxPoint>& start, const rt::Ref<gx::GxPoint>& end, rt::Ref<gx::GxPoint> result = nullptr,
           double resolution = 1) override;
  // True when the object's box, at position when given, covers a solid tile.
  bool overlapsWithCallback(const rt::Ref<gx::GxObject>& object, const rt::Value& callback, bool flip = false,
                            const rt::Ref<gx::GxPoint>& position = nullptr) override;
  void setDirty(bool dirty = true) override;

  // The cells as they stand.
  std::vector<int32_t> cells() const { return getData().value_or(std::vector<int32_t>{}); }
  gx::GxObject* tileObject(int32_t value) const { return _tileObjects.at(size_t(value)).get(); }
  bool solidAt(double x, double y);
};

}  // namespace gxtest
