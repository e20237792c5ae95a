/*
 * Cuts a graphic, or one frame of an atlas, into a grid of equal tiles kept row by row, and finds
 * an existing grid again through matches before building another. The grid makers take over the
 * points and rectangles they store, so callers that need theirs pass copies. Other routes lay
 * existing frames side by side as one shared row, or paint several tile sets onto one new sheet.
 * Padded sources are cut with the border inside the tile, which addBorder then takes off.
 */
#include "engine/graphics/frames/GxTileFrames.h"

#include <cmath>

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/PaddedCopy.h"
#include "engine/math/GxMath.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Utf8.h"

namespace gx {

namespace {

BitmapFrontEnd& tileCache() { return *BitmapFrontEnd::instance(); }

// Tiles along one axis: one when the tile size is 0; none when a tile and
// its gap take no room (a negative gap as wide as the tile).
int32_t tileCount(double length, double tile, double spacing) {
  // A zero tile size is settled first, as it would otherwise be divided by when there is no gap.
  if (tile == 0) return 1;
  const double spaced = tile + spacing;
  // Written as a negated test so that NaN also gives no tiles.
  if (!(spaced > 0)) return 0;
  // The gap is added to the length because the last tile has none after it. A length of 70 with
  // tiles of 16 and gaps of 2 gives 72 / 18, which is 4 tiles; 70 / 18 would fall short of that.
  const int32_t n = frameInt((length + spacing) / spaced);
  return n < 0 ? 0 : n;
}

bool samePoint(const rt::Ref<GxPoint>& a, double x, double y) {
  return a && GxMath::equal(a->x, x) && GxMath::equal(a->y, y);
}

// For points that a collection will keep, and later release in destroy, while the original belongs
// to someone else.
rt::Ref<GxPoint> copyOf(const rt::Ref<GxPoint>& p) { return p ? GxPoint::get(p->x, p->y) : nullptr; }

}  // namespace

void GxTileFrames::construct(GxGraphic* p, rt::Ref<GxPoint> b) {
  // Files the grid under the type that findFrame searches.
  GxFramesCollection::construct(p, GxFrameCollectionType::TILES(), std::move(b));
}

// When a grid is built, it keeps the given size, region and spacing and floors them in place, so
// the caller must not reuse or release them. When one is found, they are left alone.
rt::Ref<GxTileFrames> GxTileFrames::fromGraphic(GxGraphic* graphic, const rt::Ref<GxPoint>& tileSize,
                                                rt::Ref<GxRect> region, rt::Ref<GxPoint> tileSpacing) {
  if (!graphic || !tileSize) return nullptr;
  rt::Ref<GxGraphic> keep(graphic);
  if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing)) return found;
  if (!region) {
    region = GxRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // Zero means up to the graphic's edge: x 32 on a graphic 128 wide gives a width of 96. This
    // has to precede the flooring and the tile counts, which need the real size.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (!tileSpacing) tileSpacing = GxPoint::get(0, 0);
  auto tiles = rt::New<GxTileFrames>(graphic);
  tiles->region = region;
  tiles->tileSize = tileSize;
  tiles->tileSpacing = tileSpacing;
  // The stored objects themselves are floored, so the fields that matches compares later agree
  // with the positions the tiles are cut at.
  region->floor();
  tileSpacing->floor();
  tileSize->floor();
  const double spacedWidth = tileSize->x + tileSpacing->x, spacedHeight = tileSize->y + tileSpacing->y;
  const int32_t rows = tileCount(region->height, tileSize->y, tileSpacing->y);
  const int32_t columns = tileCount(region->width, tileSize->x, tileSpacing->x);
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < columns; ++i) {
      // Each tile needs a rectangle of its own, since the frame takes it over. With the region at
      // x 10, tiles of 16 and gaps of 2, column 3 starts at 10 + 3 * 18 = 64. Adding columns
      // inside rows gives the order getByTilePosition counts on.
      tiles->addSpriteSheetFrame(GxRect::get(region->x + i * spacedWidth, region->y + j * spacedHeight, tileSize->x,
                                             tileSize->y));
    }
  }
  tiles->numRows = rows;
  tiles->numCols = columns;
  return tiles;
}

rt::Ref<GxTileFrames> GxTileFrames::fromRectangle(const rt::Value& source, const rt::Ref<GxPoint>& tileSize,
                                                  const rt::Ref<GxRect>& region, const rt::Ref<GxPoint>& tileSpacing) {
  auto graphic = tileCache().add(source);
  return graphic ? fromGraphic(graphic.get(), tileSize, region, tileSpacing) : nullptr;
}

rt::Ref<GxTileFrames> GxTileFrames::fromFrame(const rt::Ref<GxFrame>& frame, const rt::Ref<GxPoint>& tileSize,
                                              rt::Ref<GxPoint> tileSpacing) {
  if (!frame || !frame->parent || !frame->frame || !frame->sourceSize || !tileSize) return nullptr;
  GxGraphic* graphic = frame->parent;
  rt::Ref<GxGraphic> keep(graphic);
  // No region is passed because matches takes the rectangle from the frame itself.
  if (auto found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing)) return found;
  if (!tileSpacing) tileSpacing = GxPoint::get(0, 0);
  auto tiles = rt::New<GxTileFrames>(graphic);
  tiles->atlasFrame = frame;
  const auto& r = frame->frame;
  // A copy, because destroy returns the region to the pool while the frame goes on using its own
  // rectangle.
  tiles->region = GxRect::get(r->x, r->y, r->width, r->height);
  tiles->tileSize = tileSize;
  tiles->tileSpacing = tileSpacing;
  tileSpacing->floor();
  tileSize->floor();
  const double spacedWidth = tileSize->x + tileSpacing->x, spacedHeight = tileSize->y + tileSpacing->y;
  // The grid spans the source size, not the rectangle on the sheet. A frame 64 wide of which only
  // 50 are stored still gives four tiles of 16, so tile numbers do not depend on the trimming.
  const int32_t rows = tileCount(frame->sourceSize->y, tileSize->y, tileSpacing->y);
  const int32_t columns = tileCount(frame->sourceSize->x, tileSize->x, tileSpacing->x);
  // One rectangle, relative to the frame, serves all tiles and is returned after the loop, so
  // subFrameTo must not hold on to it.
  auto tile = GxRect::get();
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t i = 0; i < columns; ++i) {
      tile->set(spacedWidth * i, spacedHeight * j, tileSize->x, tileSize->y);
      tiles->pushFrame(frame->subFrameTo(tile));
    }
  }
  tile->put();
  tiles->numCols = columns;
  tiles->numRows = rows;
  return tiles;
}

// Makes a single row of existing frames without copying them. All must have the same graphic and
// source size; an empty list, a null frame or one that differs gives null. The result has neither
// region nor atlas frame, so findFrame never returns it.
rt::Ref<GxTileFrames> GxTileFrames::fromFrames(const std::vector<rt::Ref<GxFrame>>& list) {
  if (list.empty() || !list[0] || !list[0]->parent || !list[0]->sourceSize) return nullptr;
  const rt::Ref<GxFrame>& first = list[0];
  for (const auto& f : list) {
    if (!f || f->parent != first->parent || !samePoint(f->sourceSize, first->sourceSize->x, first->sourceSize->y))
      return nullptr;
  }
  auto tiles = rt::New<GxTileFrames>(first->parent);
  // Copied because destroy releases tileSize, while the source size remains the first frame's.
  tiles->tileSize = copyOf(first->sourceSize);
  tiles->tileSpacing = GxPoint::get(0, 0);
  tiles->numCols = int32_t(list.size());
  tiles->numRows = 1;
  // Tells destroy to let go of the frames without destroying them.
  tiles->sharedFrames_ = true;
  // pushFrame would drop a repeated name and leave fewer frames than numCols says; appendShared
  // keeps each entry, so a list may show one frame several times.
  for (const auto& f : list) tiles->appendShared(f);
  return tiles;
}

// Collects the atlas frames whose names begin with the prefix and sorts them by what lies between
// prefix and postfix. An empty prefix takes every named frame; no match gives null.
rt::Ref<GxTileFrames> GxTileFrames::fromAtlasByPrefix(const rt::Ref<GxAtlasFrames>& atlas, const std::string& prefix) {
  if (!atlas) return nullptr;
  std::vector<rt::Ref<GxFrame>> matching;
  for (const auto& f : atlas->frames)
    if (f && f->name && f->name->compare(0, prefix.size(), prefix) == 0) matching.push_back(f);
  if (matching.empty()) return nullptr;
  const std::string& firstName = *matching[0]->name;
  // The search starts behind the prefix, so a dot within the prefix does not count. With prefix
  // "walk_" and first name "walk_01.png" the postfix is ".png", and the sort receives the lengths
  // 5 and 4. The first match decides the postfix length for all.
  const size_t dot = firstName.find('.', prefix.size());
  const std::string_view postfix =
      dot == std::string::npos ? std::string_view() : std::string_view(firstName).substr(dot);
  // Lengths are counted in characters, not bytes, which differ once a name leaves ASCII.
  GxFrame::sort(matching, int32_t(rt::utf8::length(prefix)), int32_t(rt::utf8::length(postfix)));
  return fromFrames(matching);
}

rt::Ref<GxTileFrames> GxTileFrames::fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                  const rt::Ref<GxPoint>& tileSize,
                                                                  const rt::Ref<GxPoint>& tileSpacing,
                                                                  const rt::Ref<GxPoint>& border,
                                                                  const rt::Ref<GxRect>& region) {
  if (!tileSize) return nullptr;
  auto padded = paddedCopy(source, tileSize, tileSpacing, border, region);
  if (!padded) return nullptr;
  const int32_t bx = border ? frameInt(border->x) : 0, by = border ? frameInt(border->y) : 0;
  // The grid is cut with the border inside each cell: tiles of 16 with a border of 2 are cut as
  // 20. addBorder below takes 2 off each side and brings tileSize back to 16. The spacing is
  // copied because fromGraphic keeps and floors it.
  auto grid = fromGraphic(padded.get(), GxPoint::get(tileSize->x + 2.0 * bx, tileSize->y + 2.0 * by), nullptr,
                          copyOf(tileSpacing));
  if (!grid || !border) return grid;
  return rt::refCast<GxTileFrames>(grid->addBorder(border));
}

rt::Ref<GxTileFrames> GxTileFrames::fromFrameAddSpacesAndBorders(const rt::Ref<GxFrame>& frame,
                                                                 const rt::Ref<GxPoint>& tileSize,
                                                                 const rt::Ref<GxPoint>& tileSpacing,
                                                                 const rt::Ref<GxPoint>& border) {
  if (!frame) return nullptr;
  // The frame is painted to a bitmap of its own first, so the padding works on its pixels alone
  // and not on the whole sheet.
  auto pixels = frame->paint();
  return pixels ? fromBitmapAddSpacesAndBorders(rt::Value(pixels), tileSize, tileSpacing, border) : nullptr;
}

rt::Ref<GxTileFrames> GxTileFrames::combineTileSets(const std::vector<rt::Ref<platform::BitmapData>>& bitmaps,
                                                    const rt::Ref<GxPoint>& tileSize, const rt::Ref<GxPoint>& spacing,
                                                    const rt::Ref<GxPoint>& border) {
  if (!tileSize) return nullptr;
  std::vector<rt::Ref<GxTileFrames>> sets;
  for (const auto& b : bitmaps) {
    auto graphic = b ? tileCache().add(rt::Value(b)) : nullptr;
    if (!graphic) continue;
    // Each set gets its own copy of the size, because fromGraphic may keep it. Null bitmaps, and
    // those that yield no graphic or grid, are left out.
    if (auto tiles = fromGraphic(graphic.get(), copyOf(tileSize))) sets.push_back(tiles);
  }
  return combineTileFrames(sets, spacing, border);
}

// Paints the tiles of all sets onto one new sheet that is about square, and returns a grid over
// it. The first frame of the first set gives the tile size for every cell. The sets themselves are
// only read.
rt::Ref<GxTileFrames> GxTileFrames::combineTileFrames(const std::vector<rt::Ref<GxTileFrames>>& tileSets,
                                                      const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& border) {
  if (tileSets.empty() || !tileSets[0] || tileSets[0]->frames.empty() || !tileSets[0]->frames[0]->sourceSize)
    return nullptr;
  const auto& firstSize = tileSets[0]->frames[0]->sourceSize;
  const int32_t tileWidth = frameInt(firstSize->x), tileHeight = frameInt(firstSize->y);
  const int32_t spaceX = spacing ? frameInt(spacing->x) : 0, spaceY = spacing ? frameInt(spacing->y) : 0;
  const int32_t borderX = border ? frameInt(border->x) : 0, borderY = border ? frameInt(border->y) : 0;
  const double cellWidth = tileWidth + 2.0 * borderX, cellHeight = tileHeight + 2.0 * borderY;
  // Negative borders could make a cell vanish, and both sizes are divisors below.
  if (!(cellWidth > 0) || !(cellHeight > 0)) return nullptr;
  double totalArea = 0;
  for (const auto& set : tileSets)
    if (set) totalArea += frameInt(cellWidth * cellHeight * set->numCols * set->numRows);
  // The side of a square of the total area sets the number of columns. Two sets of eight 16 by 16
  // tiles, without border, cover 4096 pixels: side 64, so 4 columns, and 4096 / (64 * 16) gives 4
  // rows.
  int32_t columns = frameInt(std::sqrt(totalArea) / cellWidth);
  // A single wide tile can be wider than the square's side; without this the width would be 0 and
  // the row count would divide by it.
  if (columns < 1) columns = 1;
  const double width = cellWidth * columns;
  const double rows = std::ceil(totalArea / (width * cellHeight));
  const double height = frameInt(cellHeight * rows);
  rt::Ref<platform::BitmapData> sheet;
  try {
    // Gaps lie only between cells, hence one fewer than there are columns or rows: 4 columns of 16
    // with gaps of 2 need 64 + 6 = 70.
    sheet = rt::New<platform::BitmapData>(frameInt(spaceX * (columns - 1.0) + width),
                                          frameInt(spaceY * (rows - 1.0) + height), true, 0);
  } catch (const rt::KitError&) {
    return nullptr;  // larger than a bitmap may be
  }
  // The graphic has to exist before any frame is added, because addAtlasFrame clamps each
  // rectangle to its size.
  auto graphic = tileCache().add(rt::Value(sheet));
  if (!graphic) return nullptr;
  auto tiles = rt::New<GxTileFrames>(graphic.get());
  tiles->region = GxRect::get(0, 0, sheet->get_width(), sheet->get_height());
  tiles->tileSize = GxPoint::get(tileWidth, tileHeight);
  tiles->tileSpacing = GxPoint::get(spaceX, spaceY);
  tiles->numCols = columns;
  tiles->numRows = frameInt(rows);
  // The pen marks the corner of the tile itself, inside its cell's border.
  auto pen = rt::New<platform::Point>(borderX, borderY);
  for (const auto& set : tileSets) {
    if (!set) continue;
    for (size_t k = 0; k < set->frames.size(); ++k) {
      const rt::Ref<GxFrame>& f = set->frames[k];
      f->paint(sheet, pen, true);
      // The rectangle leaves the border out, so frames keep the plain tile size. New points are
      // taken for each call because addAtlasFrame releases them.
      tiles->addAtlasFrame(GxRect::get(pen->x, pen->y, tileWidth, tileHeight), GxPoint::get(tileWidth, tileHeight),
                           GxPoint::get(0, 0));
      pen->x += cellWidth + spaceX;
      // Passing the right edge ends the row, so no column counter is needed. With 4 cells of 18
      // (tile 16, border 1) and gaps of 2 the sheet is 78 wide; the pen stands at 1, 21, 41 and
      // 61, and 81 wraps.
      if (pen->x >= sheet->get_width()) {
        pen->x = borderX;
        pen->y += cellHeight + spaceY;
      }
    }
  }
  // Has to follow the loop, since it works from the tiles already painted on the sheet.
  GxBitmapDataUtil::copyBorderPixels(sheet, tileWidth, tileHeight, spaceX, spaceY, borderX, borderY, columns,
                                     frameInt(rows));
  return tiles;
}

// Releases none of its arguments, so callers may still store or reuse them after a miss.
rt::Ref<GxTileFrames> GxTileFrames::findFrame(GxGraphic* graphic, const rt::Ref<GxPoint>& tileSize,
                                              const rt::Ref<GxRect>& region, const rt::Ref<GxFrame>& atlasFrame,
                                              const rt::Ref<GxPoint>& tileSpacing, const rt::Ref<GxPoint>& border) {
  if (!graphic) return nullptr;
  for (const auto& c : graphic->getFramesCollections(GxFrameCollectionType::TILES())) {
    auto* tiles = dynamic_cast<GxTileFrames*>(c.get());
    if (tiles && tiles->matches(tileSize, region, atlasFrame, tileSpacing, border)) return tiles;
  }
  return nullptr;
}

bool GxTileFrames::matches(const rt::Ref<GxPoint>& size, const rt::Ref<GxRect>& r, const rt::Ref<GxFrame>& frame,
                           const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& b) const {
  // Without this, such a collection would have to be told apart by its other fields, and it stands
  // for no area of the graphic.
  if (!region && !atlasFrame) return false;  // made by fromFrames, or destroyed
  // The atlas frame has to be the same object, or null on both sides; an equal rectangle of
  // another frame is not enough.
  if (!size || !region || !tileSize || !parent || atlasFrame != frame) return false;
  // An atlas frame stands for its rectangle; no region is the whole graphic.
  const rt::Ref<GxRect>& cmp = frame ? frame->frame : r;
  const double rx = cmp ? cmp->x : 0, ry = cmp ? cmp->y : 0;
  const double rw = cmp ? cmp->width : parent->width, rh = cmp ? cmp->height : parent->height;
  return GxMath::equal(region->x, rx) && GxMath::equal(region->y, ry) && GxMath::equal(region->width, rw) &&
         GxMath::equal(region->height, rh) && samePoint(tileSize, size->x, size->y) &&
         samePoint(tileSpacing, spacing ? spacing->x : 0, spacing ? spacing->y : 0) &&
         samePoint(border, b ? b->x : 0, b ? b->y : 0);
}

// The comparison for callers that hand over their points and region: it compares first and
// releases afterwards, as the pool may reuse them at once. Code that still needs its arguments
// calls matches.
bool GxTileFrames::equals(const rt::Ref<GxPoint>& size, const rt::Ref<GxRect>& r, const rt::Ref<GxFrame>& frame,
                          const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& b) {
  const bool result = matches(size, r, frame, spacing, b);
  if (size) size->putWeak();
  if (r) r->putWeak();
  if (spacing) spacing->putWeak();
  if (b) b->putWeak();
  return result;
}

rt::Ref<GxFrame> GxTileFrames::getByTilePosition(int32_t column, int32_t row) const {
  // Computed in 64 bits so that a large row cannot overflow. With 4 columns, column 2 of row 1 is
  // index 6. Only the index is checked, so a column past the row's end runs on into the next row.
  const int64_t index = int64_t(row) * numCols + column;
  return index >= 0 && index < int64_t(frames.size()) ? frames[size_t(index)] : nullptr;
}

// Adds to the existing border and takes the same amount off both sides of the tile: tiles of 20
// with a border of 2 become 16. Region and spacing describe the cut of the sheet and stay as they
// are.
rt::Ref<GxFramesCollection> GxTileFrames::addBorder(const rt::Ref<GxPoint>& b) {
  if (!b || !border || !tileSize || !parent) return nullptr;
  auto resultBorder = GxPoint::get(border->x + b->x, border->y + b->y);
  auto resultSize = GxPoint::get(tileSize->x - 2 * b->x, tileSize->y - 2 * b->y);
  if (auto found = findFrame(parent, resultSize, region, atlasFrame, tileSpacing, resultBorder)) {
    // Needed only for the search when a grid is found; otherwise the new grid keeps both points.
    resultSize->put();
    resultBorder->put();
    return found;
  }
  auto tiles = rt::New<GxTileFrames>(parent, resultBorder);
  // Region, size and spacing are separate objects for each grid, because each grid releases its
  // own in destroy. The atlas frame is only referenced and can be shared.
  tiles->region = region ? GxRect::get(region->x, region->y, region->width, region->height) : nullptr;
  tiles->atlasFrame = atlasFrame;
  tiles->tileSize = resultSize;
  tiles->tileSpacing = tileSpacing ? copyOf(tileSpacing) : GxPoint::get(0, 0);
  tiles->numRows = numRows;
  tiles->numCols = numCols;
  // Frames get just the added border, as they already carry the earlier one. Their order is kept,
  // so the copied row and column counts still hold.
  for (size_t i = 0; i < frames.size(); ++i) tiles->pushFrame(frames[i]->setBorderTo(b));
  return tiles;
}

void GxTileFrames::destroy() {
  if (sharedFrames_) {
    // Has to happen before the base destroy, which destroys whatever the list still holds.
    frames.clear();  // they belong to the collection they came from
    framesHash.clear();
  }
  GxFramesCollection::destroy();
  // Only let go, not destroyed, because the frame belongs to the atlas it was taken from.
  atlasFrame = nullptr;
  region = GxDestroyUtil::put(region);
  tileSize = GxDestroyUtil::put(tileSize);
  tileSpacing = GxDestroyUtil::put(tileSpacing);
}

// Of the two comparisons only equals is registered, so a caller by name gets the one that releases
// its arguments.
GX_DEFINE_CLASS(GxTileFrames, "gx.graphics.frames.GxTileFrames") {
  using T = GxTileFrames;
  c.field("atlasFrame", &T::atlasFrame)
      .field("region", &T::region)
      .field("tileSize", &T::tileSize)
      .field("tileSpacing", &T::tileSpacing)
      .field("numRows", &T::numRows)
      .field("numCols", &T::numCols)
      .method("equals", &T::equals)
      .method("getByTilePosition", &T::getByTilePosition)
      .method("destroy", &T::destroy)
      .method("addBorder", &T::addBorder)
      .staticMethod("fromFrame", &T::fromFrame)
      .staticMethod("findFrame", &T::findFrame)
      .staticMethod("fromFrames", &T::fromFrames)
      .staticMethod("fromGraphic", &T::fromGraphic)
      .staticMethod("fromRectangle", &T::fromRectangle)
      .staticMethod("combineTileSets", &T::combineTileSets)
      .staticMethod("fromAtlasByPrefix", &T::fromAtlasByPrefix)
      .staticMethod("combineTileFrames", &T::combineTileFrames)
      .staticMethod("fromFrameAddSpacesAndBorders", &T::fromFrameAddSpacesAndBorders)
      .staticMethod("fromBitmapAddSpacesAndBorders", &T::fromBitmapAddSpacesAndBorders)
      .constructor<GxGraphic*, rt::Ref<GxPoint>>();
}

}  // namespace gx
