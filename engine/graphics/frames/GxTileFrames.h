#pragma once
// The frames of a regular grid of equal tiles, numbered row by row: the tile
// in column c and row r is frame r * numCols + c. A collection is kept on its
// graphic, so every later request with equal settings gets it back.
//
// The builders keep the point and rectangle objects they are given and floor
// them in place when they make a new collection; when a cached collection is
// returned, the caller still owns them.
#include <vector>

#include "engine/graphics/frames/GxFramesCollection.h"

namespace gx {

class GxAtlasFrames;

class GxTileFrames : public GxFramesCollection {
  GX_CLASS(GxTileFrames, GxFramesCollection)
 public:

  rt::Ref<GxFrame> atlasFrame;
  rt::Ref<GxRect> region;
  rt::Ref<GxPoint> tileSize;
  rt::Ref<GxPoint> tileSpacing;
  int32_t numRows = 0;
  int32_t numCols = 0;

  void construct(GxGraphic* parent, rt::Ref<GxPoint> border = nullptr);

  static rt::Ref<GxTileFrames> fromGraphic(GxGraphic* graphic, const rt::Ref<GxPoint>& tileSize,
                                           rt::Ref<GxRect> region = nullptr, rt::Ref<GxPoint> tileSpacing = nullptr);
  static rt::Ref<GxTileFrames> fromRectangle(const rt::Value& source, const rt::Ref<GxPoint>& tileSize,
                                             const rt::Ref<GxRect>& region = nullptr,
                                             const rt::Ref<GxPoint>& tileSpacing = nullptr);
  static rt::Ref<GxTileFrames> fromFrame(const rt::Ref<GxFrame>& frame, const rt::Ref<GxPoint>& tileSize,
                                         rt::Ref<GxPoint> tileSpacing = nullptr);
  // Null for an empty list or frames of different graphics or sizes.
  static rt::Ref<GxTileFrames> fromFrames(const std::vector<rt::Ref<GxFrame>>& frames);
  static rt::Ref<GxTileFrames> fromAtlasByPrefix(const rt::Ref<GxAtlasFrames>& atlas, const std::string& prefix);
  static rt::Ref<GxTileFrames> fromBitmapAddSpacesAndBorders(const rt::Value& source, const rt::Ref<GxPoint>& tileSize,
                                                             const rt::Ref<GxPoint>& tileSpacing = nullptr,
                                                             const rt::Ref<GxPoint>& border = nullptr,
                                                             const rt::Ref<GxRect>& region = nullptr);
  static rt::Ref<GxTileFrames> fromFrameAddSpacesAndBorders(const rt::Ref<GxFrame>& frame,
                                                            const rt::Ref<GxPoint>& tileSize,
                                                            const rt::Ref<GxPoint>& tileSpacing = nullptr,
                                                            const rt::Ref<GxPoint>& border = nullptr);
  // Entries that give no graphic are skipped.
  static rt::Ref<GxTileFrames> combineTileSets(const std::vector<rt::Ref<platform::BitmapData>>& bitmaps,
                                               const rt::Ref<GxPoint>& tileSize,
                                               const rt::Ref<GxPoint>& spacing = nullptr,
                                               const rt::Ref<GxPoint>& border = nullptr);
  // At least one column; null when the sheet would be larger than a bitmap
  // may be.
  static rt::Ref<GxTileFrames> combineTileFrames(const std::vector<rt::Ref<GxTileFrames>>& tileSets,
                                                 const rt::Ref<GxPoint>& spacing = nullptr,
                                                 const rt::Ref<GxPoint>& border = nullptr);
  static rt::Ref<GxTileFrames> findFrame(GxGraphic* graphic, const rt::Ref<GxPoint>& tileSize,
                                         const rt::Ref<GxRect>& region = nullptr,
                                         const rt::Ref<GxFrame>& atlasFrame = nullptr,
                                         const rt::Ref<GxPoint>& tileSpacing = nullptr,
                                         const rt::Ref<GxPoint>& border = nullptr);

  // Releases weak arguments.
  bool equals(const rt::Ref<GxPoint>& tileSize, const rt::Ref<GxRect>& region = nullptr,
              const rt::Ref<GxFrame>& atlasFrame = nullptr, const rt::Ref<GxPoint>& tileSpacing = nullptr,
              const rt::Ref<GxPoint>& border = nullptr);
  rt::Ref<GxFrame> getByTilePosition(int32_t column, int32_t row) const;
  rt::Ref<GxFramesCollection> addBorder(const rt::Ref<GxPoint>& border) override;
  void destroy() override;

 private:
  // equals without releasing anything.
  bool matches(const rt::Ref<GxPoint>& tileSize, const rt::Ref<GxRect>& region, const rt::Ref<GxFrame>& atlasFrame,
               const rt::Ref<GxPoint>& tileSpacing, const rt::Ref<GxPoint>& border) const;
  // Made by fromFrames: the frames belong to the collection they came from.
  bool sharedFrames_ = false;
};

}  // namespace gx
