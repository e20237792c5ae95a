#pragma once
// The debugger's text fields: one font (GxAssets.FONT_DEBUGGER), one size,
// single line, not selectable, sized to their text from the left. The colour's
// alpha byte becomes the field's opacity. The caller sets the text afterwards.
#include <cstdint>

#include "platform/bitmap/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/text/TextField.h"

namespace gx {

class DebuggerUtil : public rt::Object {
  GX_CLASS(DebuggerUtil, rt::Object)
 public:
  static rt::Ref<platform::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFFu,
                                                      int32_t size = 12);
  static rt::Ref<platform::TextField> initTextField(const rt::Ref<platform::TextField>& textField, double x = 0,
                                                    double y = 0, uint32_t color = 0xFFFFFFFFu, int32_t size = 12);
  static rt::Ref<platform::BitmapData> fixSize(const rt::Ref<platform::BitmapData>& bitmapData) { return bitmapData; }
};

// A bitmap of one colour, for the parts of windows and tooltips that are
// stretched by scaling instead of redrawn.
rt::Ref<platform::Bitmap> filledBitmap(int32_t width, int32_t height, uint32_t color);

}  // namespace gx
