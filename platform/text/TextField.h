#pragma once
// A text field: a text with a format per code point, laid out lazily by the
// rules in TextLayout.h and drawn from the glyph cache. On the stage it is a
// display object whose content is its field box, shown as its identity
// rendering (identityBitmap, whose version moves only when what the field
// shows changes).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/shader/RenderContent.h"
#include "platform/text/CharFormat.h"
#include "platform/text/FormatRuns.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextRender.h"

namespace platform {

class TextField : public DisplayObject, public IBitmapDrawable, public gpu::RenderContent {
  GX_CLASS(TextField, DisplayObject)
 public:
  // Stored only: there is no input or selection.
  bool multiline = false;
  bool selectable = true;
  double sharpness = 0;

  void construct();

  const std::string& get_text() const { return text_; }
  std::string set_text(std::string v);
  // set_text without the copy it gives back: the text, its code points and
  // its format run keep their storage. True when what the field shows changed.
  bool assignText(std::string_view v);
  // Puts the glyphs of the text, in the default format, into the glyph
  // cache (the field is unchanged): a text soon to show them draws them
  // without rendering any then.
  void preloadGlyphs(std::string_view text) const;
  int32_t get_length() const { return int32_t(codes_.size()); }

  // Copied out: changing the returned format changes nothing.
  rt::Ref<TextFormat> get_defaultTextFormat() const { return default_.toTextFormat(); }
  // Takes the attributes the format has; affects only text set later.
  rt::Ref<TextFormat> set_defaultTextFormat(rt::Ref<TextFormat> f);
  // Formats the code points [begin, end): begin -1 means from 0 and then end
  // -1 means to the end; end -1 with begin >= 0 means the one code point at
  // begin; begin == end formats nothing. Any other range outside the text is
  // skipped with a diagnostic line.
  void setTextFormat(rt::Ref<TextFormat> format, int32_t begin = -1, int32_t end = -1);

  int32_t get_textColor() const { return default_.color; }
  int32_t set_textColor(int32_t c);

  bool get_wordWrap() const { return wordWrap_; }
  bool set_wordWrap(bool v);
  bool get_embedFonts() const { return embedFonts_; }
  bool set_embedFonts(bool v);
  TextFieldAutoSize get_autoSize() const { return autoSize_; }
  TextFieldAutoSize set_autoSize(TextFieldAutoSize v);

  // The field box, unscaled. Reading any size lays the text out first.
  double get_width();
  double set_width(double v);
  double get_height();
  double set_height(double v);
  double get_textWidth() { return layout().textWidth; }
  double get_textHeight() { return layout().textHeight; }
  int32_t get_numLines() { return int32_t(layout().lines.size()); }

  // The current layout (tests read lines and runs from it).
  const TextLayout& layout();
  const FormatRuns& formats() const { return runs_; }

  // The display tree's content: the field box.
  bool contentBounds(Bounds& out) const override;

  // BitmapData.draw: a pure translation composites glyphs straight from the
  // glyph cache; any other matrix, a colour transform or a blend mode draws
  // the identity rendering through the matrix.
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;

  // On the stage the field shows its identity rendering at its offset; the
  // rendering is cached, so the renderer re-uploads only on a change.
  BitmapData* renderBitmap(bool& smoothing) const override;
  void renderBitmapOffset(double& x, double& y) const override;

 private:
  // Moves whenever what the field shows changes (text, formats, size).
  uint64_t changeCount() const { return changes_; }
  // Draws the field with its top-left at (ox, oy) of the surface, clipped to
  // the field box and to `clip` (surface pixels) when given.
  void renderAt(const PixelSurface& dst, int32_t ox, int32_t oy, const PixelBox* clip = nullptr);
  // The field drawn at identity, cropped to its ink within the field box;
  // (offsetX, offsetY) is the bitmap's top-left in field pixels. Kept until
  // the text, a format or the size changes; null when nothing shows.
  rt::Ref<BitmapData> identityBitmap(int32_t& offsetX, int32_t& offsetY);

  mutable int32_t renderOffsetX_ = 0, renderOffsetY_ = 0;
  void changed();
  // Whether the UTF-8 text decodes to the code points held.
  bool sameCodes(std::string_view v) const;
  // (0, 0, width, height) rounded up to whole pixels.
  PixelBox fieldBox();
  void relayoutIfNeeded();
  void fitSize();

  std::string text_;
  std::u32string codes_;
  FormatRuns runs_;
  CharFormat default_;
  bool wordWrap_ = false;
  bool embedFonts_ = false;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
  double width_ = 100;
  double height_ = 100;
  bool dirty_ = true;
  uint64_t changes_ = 0;
  TextLayout layout_;
  rt::Ref<BitmapData> identity_;
  int32_t identityX_ = 0;
  int32_t identityY_ = 0;
  uint64_t identityChange_ = UINT64_MAX;
};

}  // namespace platform
