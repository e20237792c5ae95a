#pragma once
// One row of the completion list: a 150 x 20 background (one of two shared
// bitmaps, normal or highlighted) and a label 4 pixels in. A label wider than
// the row is cut to it, and stays at that width for every later text.
#include <cstdint>
#include <string>

#include "platform/bitmap/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace gx {

class CompletionListEntry : public platform::Sprite {
  GX_CLASS(CompletionListEntry, platform::Sprite)
 public:
  static constexpr int32_t WIDTH = 150;
  static constexpr int32_t HEIGHT = 20;
  static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5Fu;
  static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6Du;
  static constexpr int32_t GUTTER = 4;

  // Made once for every row by initBitmapDatas.
  static rt::Ref<platform::BitmapData> normalBitmapData;
  static rt::Ref<platform::BitmapData> highlightBitmapData;

  // Written through set_selected by name in accessor mode.
  bool selected = false;
  rt::Ref<platform::Bitmap> background;
  rt::Ref<platform::TextField> label;

  void construct();
  void setItem(const std::string& text);
  bool set_selected(bool value);

  // Each shared bitmap that is still missing.
  static void initBitmapDatas();
  // Test-only: the shared bitmaps dropped, made again by the next row.
  static void resetForTests();
};

}  // namespace gx
