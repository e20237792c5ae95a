/*
 * Builds a track and a handle as two filled bitmaps, then shows scrolling by stretching and moving
 * the handle alone.
 */
#include "engine/debug/console/CompletionListScrollBar.h"

#include <algorithm>

#include "engine/debug/DebuggerUtil.h"

namespace gx {

void CompletionListScrollBar::construct(double x0, double y0, int32_t width, int32_t height) {
  platform::Sprite::construct();
  x = x0;
  y = y0;
  _height = height;
  addChild(filledBitmap(width, height, BG_COLOR));
  handle = filledBitmap(width, 1, HANDLE_COLOR);
  addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t lowerVisibleIndex, int32_t itemCount, int32_t entryCount) {
  // Leaving here also keeps the division below away from a count of zero.
  if (itemCount == 0) {
    handle->scaleY = 0;
    handle->y = 0;
    return;
  }
  const double share = _height / itemCount;
  // The handle's bitmap is one pixel high, so its scale is its length in pixels. On a bar of 100
  // with 20 items and 5 rows, share is 5, the length 25, and first index 3 puts the handle at 15.
  handle->scaleY = std::min(share * entryCount, _height);
  handle->y = share * lowerVisibleIndex;
  handle->y = std::max(handle->y, 0.0);
  // This needs the new length, so scaleY must be set first.
  handle->y = std::min(handle->y, _height - handle->get_height());
}

GX_DEFINE_CLASS(CompletionListScrollBar, "gx.system.debug.console.CompletionListScrollBar") {
  c.staticGetter("BG_COLOR", [] { return BG_COLOR; })
      .staticGetter("HANDLE_COLOR", [] { return HANDLE_COLOR; })
      .field("handle", &CompletionListScrollBar::handle)
      .field("_height", &CompletionListScrollBar::_height)
      .method("updateHandle", &CompletionListScrollBar::updateHandle)
      .constructor<double, double, int32_t, int32_t>();
}

}  // namespace gx
