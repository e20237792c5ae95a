/*
 * Builds the text fields and one-colour bitmaps that debugger widgets are made of. createTextField
 * passes a new field through initTextField, which does all the styling and can therefore also
 * restyle an existing field.
 */
#include "engine/debug/DebuggerUtil.h"

#include "engine/core/GxAssets.h"
#include "platform/text/TextFormat.h"

namespace gx {

rt::Ref<platform::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
  return initTextField(rt::New<platform::TextField>(), x, y, color, size);
}

rt::Ref<platform::TextField> DebuggerUtil::initTextField(const rt::Ref<platform::TextField>& textField, double x,
                                                         double y, uint32_t color, int32_t size) {
  // A null field is handed back as it came, so callers get null only if they passed null.
  if (!textField) return textField;
  textField->x = x;
  textField->y = y;
  textField->multiline = false;
  textField->set_wordWrap(false);
  textField->set_embedFonts(true);
  textField->selectable = false;
  textField->set_defaultTextFormat(
      rt::New<platform::TextFormat>(GxAssets::FONT_DEBUGGER, double(size), int32_t(color & 0xFFFFFFu)));
  // The top byte is scaled to 0..1: 0x80FFFFFF gives 128 / 255, about 0.5, while the low 24 bits
  // went to the text format above.
  textField->set_alpha(double((color >> 24) & 0xFFu) / 255);
  textField->set_autoSize(platform::TextFieldAutoSize::LEFT);
  return textField;
}

rt::Ref<platform::Bitmap> filledBitmap(int32_t width, int32_t height, uint32_t color) {
  return rt::New<platform::Bitmap>(rt::New<platform::BitmapData>(width, height, true, int32_t(color)));
}

GX_DEFINE_CLASS(DebuggerUtil, "gx.system.debug.DebuggerUtil") {
  // int32_t(-1) has the same bits as the header's default 0xFFFFFFFF, opaque white.
  c.staticMethod("createTextField", &DebuggerUtil::createTextField, {0, 0, int32_t(-1), 12})
      .staticMethod("initTextField", &DebuggerUtil::initTextField, {rt::Value(), 0, 0, int32_t(-1), 12})
      .staticMethod("fixSize", &DebuggerUtil::fixSize);
}

}  // namespace gx
