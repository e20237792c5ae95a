/*
 * Draws two-colour grids, either as a new sprite or blended over the pixels of an existing one.
 * Both ways first settle the grid size and reject one that cannot hold a single cell, then have
 * createGrid() paint the bitmap. Callers must be ready for a null result.
 */
#include "engine/addons/display/GxGridOverlay.h"

#include "engine/core/GxG.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace gx {

namespace {

// The grid size with -1 read as the game's; false when the grid is smaller
// than one cell (or a cell has no area).
bool gridSize(int32_t cellWidth, int32_t cellHeight, int32_t& width, int32_t& height) {
  // Width and height are references, so the caller goes on with the resolved size. Other negative
  // sizes fail the test below, because a cell is at least 1.
  if (width == -1) width = GxG::width;
  if (height == -1) height = GxG::height;
  return cellWidth >= 1 && cellHeight >= 1 && width >= cellWidth && height >= cellHeight;
}

}  // namespace

rt::Ref<GxSprite> GxGridOverlay::create(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                        bool alternate, GxColor color1, GxColor color2) {
  if (!gridSize(cellWidth, cellHeight, width, height)) return nullptr;
  rt::Ref<platform::BitmapData> grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
  auto sprite = rt::New<GxSprite>(0.0, 0.0);
  sprite->set_pixels(grid);
  sprite->dirty = true;
  return sprite;
}

// Paints cell by cell, row by row. It takes the size as given: -1 is resolved only in create() and
// overlay().
rt::Ref<platform::BitmapData> GxGridOverlay::createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                        int32_t height, bool alternate, GxColor color1,
                                                        GxColor color2) {
  // A cell side of 0 would never move the fill on; negative ones go backwards.
  if (cellWidth < 1 || cellHeight < 1) return nullptr;
  auto bitmap = rt::New<platform::BitmapData>(width, height, true);
  auto cell = rt::New<platform::Rectangle>();
  GxColor rowStart = color1;
  // 64-bit positions: the last step may pass the int32 range on a huge side.
  for (int64_t y = 0; y <= height; y += cellHeight) {
    GxColor color = rowStart;
    // A last cell that passes the edge is cut off by the bitmap: with width 25 and cells of 10,
    // the fills start at 0, 10 and 20, and the third shows 5 pixels.
    for (int64_t x = 0; x <= width; x += cellWidth) {
      cell->setTo(double(x), double(y), double(cellWidth), double(cellHeight));
      bitmap->fillRect(cell, color);
      color = color == color1 ? color2 : color1;
    }
    // Swapping the first colour of each row gives a checkerboard; without it all rows start alike
    // and the cells line up as vertical stripes.
    if (alternate) rowStart = rowStart == color1 ? color2 : color1;
  }
  return bitmap;
}

rt::Ref<GxSprite> GxGridOverlay::overlay(const rt::Ref<GxSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                         int32_t width, int32_t height, bool alternate, GxColor color1,
                                         GxColor color2) {
  if (!gridSize(cellWidth, cellHeight, width, height)) return nullptr;
  if (!sprite) return nullptr;
  rt::Ref<platform::BitmapData> grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
  // A sprite without pixels is returned unchanged. The final true blends the grid by its alpha
  // instead of replacing what is there.
  if (rt::Ref<platform::BitmapData> pixels = sprite->get_pixels())
    pixels->copyPixels(grid, rt::New<platform::Rectangle>(0.0, 0.0, double(width), double(height)),
                       rt::New<platform::Point>(0.0, 0.0), nullptr, nullptr, true);
  return sprite;
}

GX_DEFINE_CLASS(GxGridOverlay, "gx.addons.display.GxGridOverlay") {
  using G = GxGridOverlay;
  // The empty value marks a parameter without a default, so create needs two arguments and overlay
  // three. The default colours differ in alpha: opaque (0xFF) for a grid of its own, partly
  // transparent (0x88) for an overlay, so the sprite shows through.
  rt::Value no;
  c.staticMethod("create", &G::create, {no, no, -1, -1, true, int32_t(0xFFE7E6E6), int32_t(0xFFD9D5D5)})
      .staticMethod("createGrid", &G::createGrid)
      .staticMethod("overlay", &G::overlay, {no, no, no, -1, -1, true, int32_t(0x88E7E6E6), int32_t(0x88D9D5D5)});
}

}  // namespace gx
