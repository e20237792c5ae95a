#pragma once
// The completion list's scroll bar: a track and, above it, a handle one
// pixel high stretched to the share of the list that the rows show.
#include <cstdint>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace gx {

class CompletionListScrollBar : public platform::Sprite {
  GX_CLASS(CompletionListScrollBar, platform::Sprite)
 public:
  static constexpr uint32_t BG_COLOR = 0xFF444444u;
  static constexpr uint32_t HANDLE_COLOR = 0xFF222222u;

  rt::Ref<platform::Bitmap> handle;

  void construct(double x, double y, int32_t width, int32_t height);
  // Length: the visible share of the bar, never more than the bar; position:
  // the first visible item's share, kept on the bar. With no items the
  // handle has no length and sits at the top.
  void updateHandle(int32_t lowerVisibleIndex, int32_t itemCount, int32_t entryCount);

 private:
  double _height = 0;
};

}  // namespace gx
