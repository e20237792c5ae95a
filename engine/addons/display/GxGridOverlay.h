#pragma once
// Grids of coloured rectangular cells: as a bitmap, as a sprite showing one,
// or drawn over a sprite's pixels. Static operations only.
//
// Cells are laid from the top left; the last column and row are cut by the
// bitmap's edges. With `alternate` the cells form a checkerboard, otherwise
// vertical stripes one cell wide; the top left cell always has color1. Sizes
// of -1 stand for the game's width or height.
#include <cstdint>

#include "engine/math/GxColor.h"
#include "engine/render/GxSprite.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GxGridOverlay : public rt::Object {
  GX_CLASS(GxGridOverlay, rt::Object)
 public:

  // A sprite at (0, 0) showing the grid, or null when the grid is smaller
  // than one cell.
  static rt::Ref<GxSprite> create(int32_t cellWidth, int32_t cellHeight, int32_t width = -1, int32_t height = -1,
                                  bool alternate = true, GxColor color1 = GxColor(int32_t(0xFFE7E6E6)),
                                  GxColor color2 = GxColor(int32_t(0xFFD9D5D5)));
  // The grid as a new transparent bitmap of width x height; null for a cell
  // side below 1, which could never cover the bitmap.
  static rt::Ref<platform::BitmapData> createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                  int32_t height, bool alternate, GxColor color1, GxColor color2);
  // Blends the grid over the sprite's pixels by the cells' alpha and returns
  // the sprite; null when the grid is smaller than one cell.
  static rt::Ref<GxSprite> overlay(const rt::Ref<GxSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                   int32_t width = -1, int32_t height = -1, bool alternate = true,
                                   GxColor color1 = GxColor(int32_t(0x88E7E6E6)),
                                   GxColor color2 = GxColor(int32_t(0x88D9D5D5)));
};

}  // namespace gx
