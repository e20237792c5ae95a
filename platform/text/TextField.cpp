/*
 * Turns a string and its formats into laid-out glyphs, and draws them either straight onto a
 * surface or through a cached bitmap. Setters that alter what shows call changed(), which marks
 * the layout stale and moves a counter without laying anything out. Size getters, bounds and
 * drawing go through relayoutIfNeeded(), so several text or format edits in a row cost one layout.
 * The counter tells identityBitmap() when its cached rendering is out of date. Format ranges and
 * layout indexes count code points, not the bytes of the UTF-8 string kept beside them.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/bitmap/PixelDraw.h"

#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

namespace platform {

void TextField::construct() {
  DisplayObject::construct();
  default_.font = FontRegistry::get().defaultFontName();
  default_.size = 12;
  default_.color = 0;
  default_.align = TextFormatAlign::LEFT;
  width_ = height_ = 100;
  selectable = true;
  dirty_ = true;
}

// Two signals are needed: the next layout clears dirty_, while changes_ only grows, so the cached
// rendering still notices an edit after a size getter has already laid the text out.
void TextField::changed() {
  dirty_ = true;
  ++changes_;
}

std::string TextField::set_text(std::string v) {
  assignText(v);
  return text_;
}

bool TextField::assignText(std::string_view v) {
  // The runs must match too: setting the same string again still has to undo a range recoloured by
  // setTextFormat. This is worked out before codes_ and runs_ are overwritten.
  const bool same = sameCodes(v) && runs_.isSingle(int32_t(codes_.size()), default_);
  // The bytes are stored even when the code points match, so get_text gives back exactly what was
  // last set.
  text_.assign(v.data(), v.size());
  if (same) return false;
  codes_.clear();
  for (size_t pos = 0; pos < v.size();) codes_.push_back(rt::utf8::decode(v, pos));
  runs_.reset(int32_t(codes_.size()), default_);
  changed();
  return true;
}

void TextField::preloadGlyphs(std::string_view v) const {
  std::u32string codes;
  for (size_t pos = 0; pos < v.size();) codes.push_back(rt::utf8::decode(v, pos));
  FormatRuns runs;
  runs.reset(int32_t(codes.size()), default_);
  // Measuring every code point renders its glyph into the cache.
  TextLayout scratch;
  // Wrap is off, so the width has no effect on the breaking. The scratch layout is dropped and
  // only the cache entries remain.
  breakLines(LayoutInput{codes, runs, width_, false, embedFonts_}, scratch);
}

bool TextField::sameCodes(std::string_view v) const {
  size_t k = 0;
  for (size_t pos = 0; pos < v.size(); ++k)
    if (k >= codes_.size() || rt::utf8::decode(v, pos) != codes_[k]) return false;
  // Running out of input is not enough: "ab" against a held "abc" ends with k = 2 and must count
  // as different.
  return k == codes_.size();
}

rt::Ref<TextFormat> TextField::set_defaultTextFormat(rt::Ref<TextFormat> f) {
  // Code points already held keep their own formats, so the layout stays valid and changed() is
  // not called.
  if (rt::Ref<TextFormat> checked = checkedFormat(f)) default_.apply(*checked);
  return f;
}

void TextField::setTextFormat(rt::Ref<TextFormat> format, int32_t begin, int32_t end) {
  if (!format) return;
  const int32_t len = int32_t(codes_.size());
  // With 10 code points, (-1, -1) becomes [0, 10), (-1, 4) becomes [0, 4) and (3, -1) becomes [3,
  // 4).
  if (begin == -1) {
    begin = 0;
    if (end == -1) end = len;
  } else if (end == -1) {
    end = begin + 1;
  }
  // This comes before the range check so that formatting an empty text with the default arguments
  // passes without a trace line.
  if (begin == end) return;
  if (begin < 0 || begin > len - 1 || end < 1 || end > len || end < begin) {
    // Refused ranges arrive while a text is drawn, so they are skipped, not raised.
    GX_TRACE("setTextFormat(" + rt::intToString(begin) + ", " + rt::intToString(end) + ") outside a text of " +
             rt::intToString(len) + " characters: skipped");
    return;
  }
  rt::Ref<TextFormat> checked = checkedFormat(format);
  if (runs_.apply(*checked, begin, end)) changed();
}

// Recolours the text already held as well as the default, unlike set_defaultTextFormat. If each
// run has the colour already, the layout and the cached rendering are kept.
int32_t TextField::set_textColor(int32_t c) {
  default_.color = c;
  bool any = false;
  for (FormatRun& r : runs_.mutableRuns()) {
    if (r.format.color != c) r.format.color = c, any = true;
  }
  if (any) {
    // Runs that differed only in colour are one run now.
    runs_.merge();
    changed();
  }
  return c;
}

bool TextField::set_wordWrap(bool v) {
  if (v != wordWrap_) wordWrap_ = v, changed();
  return v;
}

bool TextField::set_embedFonts(bool v) {
  if (v != embedFonts_) embedFonts_ = v, changed();
  return v;
}

TextFieldAutoSize TextField::set_autoSize(TextFieldAutoSize v) {
  if (v != autoSize_) autoSize_ = v, changed();
  return v;
}

double TextField::get_width() {
  relayoutIfNeeded();
  return width_;
}

// Lays out first, so that the comparison and the value returned under LEFT use the width belonging
// to the current text.
double TextField::set_width(double v) {
  relayoutIfNeeded();
  // Under LEFT without wrap the width follows the text.
  if (autoSize_ == TextFieldAutoSize::LEFT && !wordWrap_) return width_;
  // The negated test also turns NaN into 0, since any comparison with NaN is false.
  if (!(v >= 0)) v = 0;
  if (v != width_) width_ = v, changed();
  return v;
}

double TextField::get_height() {
  relayoutIfNeeded();
  return height_;
}

double TextField::set_height(double v) {
  relayoutIfNeeded();
  // Under LEFT the height follows the text with or without wrap, so the given value is ignored.
  if (autoSize_ == TextFieldAutoSize::LEFT) return height_;
  if (!(v >= 0)) v = 0;
  if (v != height_) height_ = v, changed();
  return v;
}

const TextLayout& TextField::layout() {
  relayoutIfNeeded();
  return layout_;
}

// The order matters: breakLines yields the text size, LEFT derives the field size from it, and
// placeLines aligns against the final width. A text 57 pixels wide gets a field of 61, a 2-pixel
// gutter on both sides. The size is written without changed(), which would mark the layout stale
// again.
void TextField::relayoutIfNeeded() {
  if (!dirty_) return;
  LayoutInput in{codes_, runs_, width_, wordWrap_, embedFonts_};
  breakLines(in, layout_);
  if (autoSize_ == TextFieldAutoSize::LEFT) {
    if (!wordWrap_) width_ = layout_.textWidth + 2 * kTextGutter;
    height_ = layout_.textHeight + 2 * kTextGutter;
  }
  placeLines(in, width_, layout_);
  dirty_ = false;
}

void TextField::renderAt(const PixelSurface& dst, int32_t ox, int32_t oy, const PixelBox* clip) {
  relayoutIfNeeded();
  PixelBox fb = fieldBox();
  // The sums are made in double and clamped before the cast, so a field placed far away cannot
  // overflow int32_t.
  PixelBox box{ox, oy, int32_t(std::clamp(double(ox) + fb.x1, -kPixelCoordLimit, kPixelCoordLimit)),
               int32_t(std::clamp(double(oy) + fb.y1, -kPixelCoordLimit, kPixelCoordLimit))};
  if (clip) box = box.intersect(*clip);
  renderLayout(layout_, FontRegistry::get().glyphs(), dst, ox, oy, box);
}

namespace {
bool isTranslation(const Affine& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }
// Halves go up: 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast because casting an
// out-of-range double is undefined.
int32_t roundCoord(double v) { return int32_t(std::clamp(std::floor(v + 0.5), -kPixelCoordLimit, kPixelCoordLimit)); }
}  // namespace

bool TextField::contentBounds(Bounds& out) const {
  // Measuring lays the text out; the layout is a cache, not visible state.
  auto* self = const_cast<TextField*>(this);
  self->relayoutIfNeeded();
  out = Bounds{};
  out.add(0, 0);
  out.add(width_, height_);
  return true;
}

// Rounding up keeps the last, partly covered pixel: a width of 60.3 gives 61.
PixelBox TextField::fieldBox() {
  relayoutIfNeeded();
  return PixelBox{0, 0, int32_t(std::clamp(std::ceil(width_), 0.0, kPixelCoordLimit)),
                  int32_t(std::clamp(std::ceil(height_), 0.0, kPixelCoordLimit))};
}

rt::Ref<BitmapData> TextField::identityBitmap(int32_t& offsetX, int32_t& offsetY) {
  relayoutIfNeeded();
  // identityChange_ starts at UINT64_MAX and changes_ at 0, so the first call renders. The count
  // is recorded before the outcome is known, so a text without ink is remembered as null and not
  // measured again.
  if (identityChange_ != changes_) {
    identityChange_ = changes_;
    identity_ = nullptr;
    // Only the ink within the field box is kept.
    GlyphCache& cache = FontRegistry::get().glyphs();
    // Starts inverted, so the first rectangle added sets all four edges.
    PixelBox ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    auto add = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
      ink = {std::min(ink.x0, x0), std::min(ink.y0, y0), std::max(ink.x1, x1), std::max(ink.y1, y1)};
    };
    for (const LayoutGlyph& lg : layout_.glyphs) {
      const Glyph& g = cache.get(*lg.font, lg.key);
      // The glyph is a reference into a bounded cache, so it is read before the next lookup and
      // not kept.
      if (g.width > 0) add(lg.x + g.left, lg.baseline - g.top, lg.x + g.left + g.width, lg.baseline - g.top + g.height);
    }
    for (const LayoutRect& r : layout_.underlines) add(r.x, r.y, r.x + r.width, r.y + r.height);
    ink = ink.intersect(fieldBox());
    if (!ink.empty() && ink.x1 - ink.x0 <= BitmapData::kMaxSide && ink.y1 - ink.y0 <= BitmapData::kMaxSide) {
      identity_ = rt::New<BitmapData>(ink.x1 - ink.x0, ink.y1 - ink.y0, true, 0);
      identityX_ = ink.x0;
      identityY_ = ink.y0;
      PixelSurface s{identity_->mutablePixels(), identity_->get_width(), identity_->get_height(),
                     identity_->get_width()};
      // Ink that starts at x = 3 is drawn at column 0 of the bitmap, and offsetX hands the 3 back
      // to the caller.
      renderLayout(layout_, cache, s, -ink.x0, -ink.y0, PixelBox{0, 0, s.width, s.height});
      identity_->touch();
    }
  }
  // The offsets have a meaning only when the returned bitmap is not null.
  offsetX = identityX_;
  offsetY = identityY_;
  return identity_;
}

void TextField::drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform,
                         BlendMode blendMode, const PixelRect& clip, bool smoothing) {
  // A non-finite matrix has to stop here, because roundCoord would pass NaN through its clamp into
  // an integer cast.
  if (!target.hasPixels() || clip.empty() || !matrix.isFinite()) return;
  // Fractional shifts land on whole pixels on this path: tx = 10.4 draws at 10.
  if (isTranslation(matrix) && !colorTransform && blendMode == BlendMode::NORMAL) {
    PixelSurface s{target.mutablePixels(), target.get_width(), target.get_height(), target.get_width()};
    PixelBox c{clip.x, clip.y, clip.right(), clip.bottom()};
    renderAt(s, roundCoord(matrix.tx), roundCoord(matrix.ty), &c);
    target.touch();
    return;
  }
  int32_t ox = 0, oy = 0;
  rt::Ref<BitmapData> bmp = identityBitmap(ox, oy);
  if (!bmp) return;
  // The inner translation puts the cropped bitmap back at its place in the field before the matrix
  // acts on it.
  drawPixels(target, bmp->pixels(), bmp->get_width(), bmp->get_height(), matrix * Affine::translation(ox, oy),
             colorTransform, blendMode, clip, smoothing);
}

// The pointer stays owned by identity_, so it must not be held across a change to the field. The
// offsets are saved for renderBitmapOffset(), which computes nothing itself and therefore has to
// be called after this.
BitmapData* TextField::renderBitmap(bool& smoothing) const {
  smoothing = false;
  int32_t ox = 0, oy = 0;
  // The cached rendering lives in the field until its next change.
  BitmapData* b = const_cast<TextField*>(this)->identityBitmap(ox, oy).get();
  renderOffsetX_ = ox, renderOffsetY_ = oy;
  return b;
}

void TextField::renderBitmapOffset(double& x, double& y) const { x = renderOffsetX_, y = renderOffsetY_; }

// Properties given a getter alone are read-only. The defaults of -1 for begin and end are the
// values setTextFormat reads as the whole text.
GX_DEFINE_CLASS(TextField, "stagekit.text.TextField") {
  c.implements<IBitmapDrawable>()
      .property("text", &TextField::get_text, &TextField::set_text)
      .property("length", &TextField::get_length)
      .property("defaultTextFormat", &TextField::get_defaultTextFormat, &TextField::set_defaultTextFormat)
      .property("textColor", &TextField::get_textColor, &TextField::set_textColor)
      .property("wordWrap", &TextField::get_wordWrap, &TextField::set_wordWrap)
      .property("embedFonts", &TextField::get_embedFonts, &TextField::set_embedFonts)
      .property("autoSize", &TextField::get_autoSize, &TextField::set_autoSize)
      .property("width", &TextField::get_width, &TextField::set_width)
      .property("height", &TextField::get_height, &TextField::set_height)
      .property("textWidth", &TextField::get_textWidth)
      .property("textHeight", &TextField::get_textHeight)
      .property("numLines", &TextField::get_numLines)
      .field("multiline", &TextField::multiline)
      .field("selectable", &TextField::selectable)
      .field("sharpness", &TextField::sharpness)
      .method("setTextFormat", &TextField::setTextFormat, {rt::Value(), rt::Value(-1), rt::Value(-1)});
}

}  // namespace platform
