#include "engine/render/GxText.h"

#include <algorithm>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/render/GxTextAlign.h"
#include "engine/render/GxTextMarkup.h"
#include "engine/render/atlas/GxAtlas.h"
#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "runtime/Numbers.h"
#include "runtime/Sort.h"
#include "runtime/Diagnostics.h"

namespace gx {

using platform::TextFieldAutoSize;
using platform::TextFormat;

namespace {

int32_t rgbOf(GxColor c) { return int32_t(c) & 0xFFFFFF; }

// The alpha byte of an ARGB colour, read unsigned.
uint32_t alphaOf(GxColor c) { return uint32_t(int32_t(c)) >> 24; }

// Whether the text field takes [begin, end) as it stands: begin -1 means from
// 0 and then end -1 means the length; end -1 with a begin >= 0 means the one
// code point at begin; begin == end formats nothing (and is no error).
bool fieldAccepts(int32_t begin, int32_t end, int32_t length) {
  if (begin == -1) {
    begin = 0;
    if (end == -1) end = length;
  } else if (end == -1) {
    end = begin + 1;
  }
  if (begin == end) return true;
  return begin >= 0 && begin <= length - 1 && end >= 1 && end <= length && end >= begin;
}

}  // namespace

void GxText::construct(double x0, double y0, double fieldWidth, std::optional<std::string> text0, int32_t size,
                       bool embeddedFont) {
  _hasBorderAlpha = false;
  _regen = true;
  _formatRanges.clear();
  borderQuality = 1;
  borderSize = 1;
  borderColor = 0;
  borderStyle = GxTextBorderStyle::NONE;
  text.clear();
  GxSprite::construct(x0, y0);

  // An empty text still gets one line: the field starts with a single space.
  std::string fieldText = " ";
  if (text0 && !text0->empty()) {
    set_text(*text0);
    fieldText = *text0;
  } else {
    set_text("");
  }

  textField = rt::New<platform::TextField>();
  textField->selectable = false;
  textField->multiline = true;
  textField->set_wordWrap(true);
  _defaultFormat = rt::New<TextFormat>(std::nullopt, double(size), 0xFFFFFF);
  set_font(GxAssets::FONT_DEFAULT);
  _formatAdjusted = rt::New<TextFormat>();
  textField->set_defaultTextFormat(_defaultFormat);
  textField->set_text(fieldText);
  set_fieldWidth(fieldWidth);
  textField->set_embedFonts(embeddedFont);
  textField->sharpness = 100;
  textField->set_height(10);

  set_allowCollisions(NONE);
  set_moves(false);
  drawFrame(true);

  shadowOffset = GxPoint::get(1, 1);
  shadowOffset->_inPool = false;
}

// ---- Format and border ---------------------------------------------------------------

GxText* GxText::setFormat(std::optional<std::string> font, int32_t size, GxColor color,
                          std::optional<std::string> alignment, std::optional<GxTextBorderStyle> style,
                          GxColor color2, bool embeddedFont) {
  GxTextBorderStyle border = style.value_or(GxTextBorderStyle::NONE);
  if (embeddedFont) set_font(font);
  else if (font) set_systemFont(font);
  set_size(size);
  set_color(color);
  if (alignment) set_alignment(alignment);
  setBorderStyle(border, color2, 1, 1);
  updateDefaultFormat();
  return this;
}

GxText* GxText::setBorderStyle(GxTextBorderStyle style, GxColor color, double size, double quality) {
  set_borderStyle(style);
  set_borderColor(color);
  set_borderSize(size);
  set_borderQuality(quality);
  return this;
}

bool GxText::stampOnAtlas(const rt::Value& target) {
  GxAtlas* atlas = target.as<GxAtlas>();
  // A text shown from an atlas holds the atlas's graphic: it renders into a
  // graphic of its own again, or it would pack the atlas's whole bitmap.
  if (atlas && graphic && !graphic->get_destroyOnNoUse()) _regen = true;
  regenGraphic();
  if (!atlas || !graphic || !graphic->bitmap || !graphic->key) return false;
  rt::Ref<GxNode> node;
  // Stamped again into the node this text filled before (it keeps its key
  // and size when it regenerates at the same size): the node shows the new
  // pixels instead of the old ones.
  if (_atlasNode && _atlasNode->key && atlas->getNode(*_atlasNode->key) == _atlasNode &&
      atlas->copyIntoNode(_atlasNode, graphic->bitmap)) {
    node = _atlasNode;
  } else {
    // The cache hands a text key out again once its graphic left, so the
    // atlas may hold it for another text's pixels: this one takes a free key.
    std::string key = *graphic->key;
    for (int32_t i = 1; atlas->hasNodeWithName(key); ++i) key = *graphic->key + "#" + rt::intToString(i);
    node = atlas->addNode(rt::Value(graphic->bitmap), key);
  }
  if (!node) return false;
  _atlasNode = node;
  if (rt::Ref<GxImageFrame> frame = node->getImageFrame()) set_frames(frame);
  return true;
}

// ---- Format ranges -------------------------------------------------------------------

GxText* GxText::addFormat(rt::Ref<GxTextFormat> format, int32_t start, int32_t end) {
  _formatRanges.push_back(rt::New<GxTextFormatRange>(std::move(format), start, end));
  // Never "equal": ranges with one start keep no defined order.
  rt::stableSort(_formatRanges, [](const rt::Ref<GxTextFormatRange>& a, const rt::Ref<GxTextFormatRange>& b) {
    return a->range->start < b->range->start ? -1 : 1;
  });
  _regen = true;
  return this;
}

GxText* GxText::removeFormat(const rt::Ref<GxTextFormat>& format, std::optional<int32_t> start,
                             std::optional<int32_t> end) {
  auto drop = [this](const rt::Ref<GxTextFormatRange>& entry) {
    auto it = std::find(_formatRanges.begin(), _formatRanges.end(), entry);
    if (it != _formatRanges.end()) _formatRanges.erase(it);
  };
  for (size_t i = _formatRanges.size(); i-- > 0;) {
    if (i >= _formatRanges.size()) continue;  // a split re-sorted the list under the walk
    rt::Ref<GxTextFormatRange> entry = _formatRanges[i];
    if (entry->format != format) continue;
    GxRange<int32_t>& r = *entry->range;
    if (!start || !end) {
      drop(entry);
    } else if (*start >= r.end || *end <= r.start) {
      // untouched
    } else if (*start > r.start && *end < r.end) {
      // The second piece starts after the span's end.
      int32_t oldEnd = r.end;
      r.end = *start;
      addFormat(format, *end + 1, oldEnd);
    } else if (*start <= r.start && *end < r.end) {
      r.start = *end;
    } else if (*start > r.start && *end >= r.end) {
      r.end = *start;
    } else {
      drop(entry);
    }
  }
  _regen = true;
  return this;
}

GxText* GxText::clearFormats() {
  _formatRanges.clear();
  updateDefaultFormat();
  return this;
}

GxText* GxText::applyMarkup(const std::string& input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules) {
  if (rules.empty()) return this;
  clearFormats();
  GxTextMarkup markup = GxTextMarkup::parse(input, rules);
  set_text(markup.text);
  for (const GxTextMarkupBlock& b : markup.blocks) addFormat(b.format, b.start, b.end);
  return this;
}

void GxText::applyFormats(const Format& target, bool useBorderColor) {
  if (!textField || !target || !_defaultFormat) return;
  copyTextFormat(_defaultFormat, target, false);
  target->color = useBorderColor ? std::optional<int32_t>(rgbOf(borderColor)) : _defaultFormat->color;
  textField->setTextFormat(target);

  const int32_t length = textField->get_length();
  for (const rt::Ref<GxTextFormatRange>& entry : std::vector<rt::Ref<GxTextFormatRange>>(_formatRanges)) {
    if (!entry || !entry->range) continue;
    const int32_t start = entry->range->start;
    // Sorted by start: the later ranges start later still.
    if (length - 1 < start) break;
    const int32_t end = std::min(entry->range->end, length);
    if (!fieldAccepts(start, end, length)) {
      GX_TRACE("Text format range (" + rt::intToString(start) + ", " + rt::intToString(entry->range->end) +
               ") does not fit a text of " + rt::intToString(length) + " characters: skipped");
      continue;
    }
    if (!entry->format || !entry->format->format) continue;
    const Format& f = entry->format->format;
    copyTextFormat(f, target, false);
    target->color = useBorderColor ? std::optional<int32_t>(rgbOf(entry->format->borderColor)) : f->color;
    textField->setTextFormat(target, start, end);
  }
}

// ---- Properties ----------------------------------------------------------------------

std::string GxText::set_text(std::string value) {
  assignText(value);
  return text;
}

void GxText::assignText(std::string_view value) {
  text.assign(value.data(), value.size());
  if (!textField) return;
  const bool differs = textField->get_text() != value;
  textField->assignText(value);
  _regen = differs || _regen;
}

int32_t GxText::get_size() const {
  return _defaultFormat && _defaultFormat->size ? rt::toInt32(*_defaultFormat->size) : 0;
}

int32_t GxText::set_size(int32_t value) {
  if (_defaultFormat) _defaultFormat->size = double(value);
  updateDefaultFormat();
  return value;
}

std::optional<std::string> GxText::set_font(std::optional<std::string> id) {
  if (textField) textField->set_embedFonts(true);
  std::string name = GxAssets::FONT_DEFAULT;
  if (id) {
    name = *id;
    if (platform::Assets::exists(*id, "FONT")) {
      rt::Ref<rt::Object> asset = platform::Assets::getFont(*id);
      if (auto* font = dynamic_cast<platform::Font*>(asset.get())) name = font->fontName;
    }
  }
  if (_defaultFormat) _defaultFormat->font = name;
  updateDefaultFormat();
  _font = _defaultFormat ? _defaultFormat->font : std::optional<std::string>(name);
  return id;
}

std::optional<std::string> GxText::get_systemFont() const {
  return _defaultFormat ? _defaultFormat->font : std::nullopt;
}

std::optional<std::string> GxText::set_systemFont(std::optional<std::string> name) {
  if (textField) textField->set_embedFonts(false);
  if (_defaultFormat) _defaultFormat->font = name;
  updateDefaultFormat();
  return name;
}

bool GxText::get_bold() const { return _defaultFormat && _defaultFormat->bold.value_or(false); }

bool GxText::set_bold(bool value) {
  if (_defaultFormat && _defaultFormat->bold != value) {
    _defaultFormat->bold = value;
    updateDefaultFormat();
  }
  return value;
}

bool GxText::get_italic() const { return _defaultFormat && _defaultFormat->italic.value_or(false); }

bool GxText::set_italic(bool value) {
  if (_defaultFormat && _defaultFormat->italic != value) {
    _defaultFormat->italic = value;
    updateDefaultFormat();
  }
  return value;
}

bool GxText::set_wordWrap(bool value) {
  if (textField && textField->get_wordWrap() != value) {
    textField->set_wordWrap(value);
    _regen = true;
  }
  return value;
}

std::string GxText::get_alignment() const {
  return GxTextAlign::fromStagekit(_defaultFormat ? _defaultFormat->align : std::nullopt);
}

std::optional<std::string> GxText::set_alignment(std::optional<std::string> value) {
  if (_defaultFormat) _defaultFormat->align = GxTextAlign::toStagekit(value);
  updateDefaultFormat();
  return value;
}

GxTextBorderStyle GxText::set_borderStyle(GxTextBorderStyle style) {
  if (style != borderStyle) _regen = true;
  return borderStyle = style;
}

GxColor GxText::set_borderColor(GxColor color2) {
  if (color2 != borderColor && borderStyle != GxTextBorderStyle::NONE) _regen = true;
  borderColor = color2;
  _hasBorderAlpha = alphaOf(color2) < 255;
  return color2;
}

double GxText::set_borderSize(double value) {
  if (value != borderSize && borderStyle != GxTextBorderStyle::NONE) _regen = true;
  return borderSize = value;
}

double GxText::set_borderQuality(double value) {
  value = value < 0 ? 0 : (value > 1 ? 1 : value);
  if (value != borderQuality && borderStyle != GxTextBorderStyle::NONE) _regen = true;
  return borderQuality = value;
}

double GxText::get_fieldWidth() const { return textField ? textField->get_width() : 0; }

double GxText::set_fieldWidth(double value) {
  if (!textField) return value;
  if (value <= 0) {
    set_wordWrap(false);
    textField->set_autoSize(TextFieldAutoSize::LEFT);
  } else {
    textField->set_autoSize(TextFieldAutoSize::NONE);
    set_wordWrap(true);
    textField->set_width(value);
  }
  _regen = true;
  return value;
}

bool GxText::get_autoSize() const { return textField && textField->get_autoSize() != TextFieldAutoSize::NONE; }

bool GxText::set_autoSize(bool value) {
  if (textField) {
    textField->set_autoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
    _regen = true;
  }
  return value;
}

// ---- Rendering -------------------------------------------------------------------------

void GxText::regenGraphic() {
  if (!textField || !_regen || regenerating_) return;
  regenerating_ = true;
  makePixelScratch();  // the text is painted through the bitmap-copy rectangle
  const double oldWidth = graphic ? graphic->width : 0;
  const double oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;

  const double newWidth = textField->get_width();
  const double textHeight = textField->get_textHeight();
  // An empty text keeps the height it had.
  const double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;

  // A graphic kept on no use is an atlas's (after stampOnAtlas): never drawn into.
  const bool atlasGraphic = graphic && !graphic->get_destroyOnNoUse();
  if (newWidth != oldWidth || newHeight != oldHeight || atlasGraphic) {
    set_height(newHeight);
    std::string key = BitmapFrontEnd::instance()->getUniqueKey(std::string("text"));
    makeGraphic(rt::toInt32(newWidth), rt::toInt32(newHeight), GxColor::TRANSPARENT, false, key);
    if (_hasBorderAlpha && graphic && graphic->bitmap) _borderPixels = graphic->bitmap->clone();
    frameHeight = rt::toInt32(newHeight);
    textField->set_height(newHeight * 1.2);
    if (_flashRect) _flashRect->setTo(0, 0, newWidth, newHeight);
  } else if (graphic && graphic->bitmap) {
    graphic->bitmap->fillRect(_flashRect, 0);
    if (_hasBorderAlpha) {
      if (!_borderPixels) _borderPixels = rt::New<platform::BitmapData>(frameWidth, frameHeight, true, 0);
      else _borderPixels->fillRect(_flashRect, 0);
    }
  }

  if (!textField->get_text().empty() && graphic && graphic->bitmap) {
    copyTextFormat(_defaultFormat, _formatAdjusted);
    if (_matrix) _matrix->identity();
    applyBorderStyle();
    applyBorderTransparency();
    // The real text colours go back on for the glyphs.
    applyFormats(_formatAdjusted, false);
    drawTextFieldTo(graphic->bitmap);
  }

  _regen = false;
  regenerating_ = false;
  set_frame(frame);
}

void GxText::applyBorderStyle() {
  if (borderStyle == GxTextBorderStyle::NONE || !_matrix) return;
  int32_t passes = rt::toInt32(borderSize * borderQuality);
  if (passes <= 0) passes = 1;
  const double delta = borderSize / passes;

  // The copies are drawn in the border colour.
  applyFormats(_formatAdjusted, true);
  double cur = delta;
  switch (borderStyle) {
    case GxTextBorderStyle::SHADOW:
      for (int32_t i = 0; i < passes; ++i) copyTextWithOffset(delta, delta);
      // Back by the shadow offset (1, 1 until the constructor has made the point).
      _matrix->translate(-(shadowOffset ? shadowOffset->x : 1) * borderSize,
                         -(shadowOffset ? shadowOffset->y : 1) * borderSize);
      break;
    case GxTextBorderStyle::OUTLINE:
      // Eight copies walking round the square of half-side cur, then back to the origin.
      for (int32_t i = 0; i < passes; ++i, cur += delta) {
        copyTextWithOffset(-cur, -cur);
        copyTextWithOffset(cur, 0);
        copyTextWithOffset(cur, 0);
        copyTextWithOffset(0, cur);
        copyTextWithOffset(0, cur);
        copyTextWithOffset(-cur, 0);
        copyTextWithOffset(-cur, 0);
        copyTextWithOffset(0, -cur);
        _matrix->translate(cur, 0);
      }
      break;
    case GxTextBorderStyle::OUTLINE_FAST:
      // The four diagonal corners.
      for (int32_t i = 0; i < passes; ++i, cur += delta) {
        copyTextWithOffset(-cur, -cur);
        copyTextWithOffset(2 * cur, 0);
        copyTextWithOffset(0, 2 * cur);
        copyTextWithOffset(-2 * cur, 0);
        _matrix->translate(cur, -cur);
      }
      break;
    case GxTextBorderStyle::NONE: break;
  }
}

void GxText::applyBorderTransparency() {
  if (!_hasBorderAlpha || !_borderPixels || !graphic || !graphic->bitmap) return;
  if (!_borderColorTransform) _borderColorTransform = rt::New<platform::ColorTransform>();
  _borderColorTransform->alphaMultiplier = alphaOf(borderColor) / 255.0;
  _borderPixels->colorTransform(_borderPixels->get_rect(), _borderColorTransform);
  graphic->bitmap->draw(_borderPixels);
}

void GxText::copyTextWithOffset(double dx, double dy) {
  _matrix->translate(dx, dy);
  drawTextFieldTo(_hasBorderAlpha ? _borderPixels : (graphic ? graphic->bitmap : nullptr));
}

void GxText::drawTextFieldTo(const rt::Ref<platform::BitmapData>& bitmap) {
  if (bitmap && textField) bitmap->draw(textField, _matrix);
}

void GxText::copyTextFormat(const Format& from, const Format& to, bool withAlign) {
  if (!from || !to) return;
  to->font = from->font;
  to->bold = from->bold;
  to->italic = from->italic;
  to->size = from->size;
  to->color = from->color;
  if (withAlign) to->align = from->align;
}

void GxText::updateDefaultFormat() {
  if (textField && _defaultFormat) {
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat);
  }
  _regen = true;
}

GxText::Format GxText::dtfCopy() const {
  if (!textField) return nullptr;
  Format d = textField->get_defaultTextFormat();
  return rt::New<TextFormat>(d->font, d->size, d->color, d->bold, d->italic, d->underline, d->url, d->target,
                             d->align);
}

// ---- Overrides ---------------------------------------------------------------------------

void GxText::destroy() {
  textField = nullptr;
  _font = std::nullopt;
  _defaultFormat = nullptr;
  _formatAdjusted = nullptr;
  if (shadowOffset) shadowOffset->put();
  shadowOffset = nullptr;
  _atlasNode = nullptr;
  GxSprite::destroy();
}

void GxText::draw() {
  regenGraphic();
  GxSprite::draw();
}

double GxText::get_width() const {
  regenForMeasure();
  return GxSprite::get_width();
}

double GxText::get_height() const {
  regenForMeasure();
  return GxSprite::get_height();
}

void GxText::updateHitbox() {
  regenGraphic();
  GxSprite::updateHitbox();
}

void GxText::drawFrame(bool force) {
  _regen = _regen || force;
  // In tile mode this reaches calcFrame(true), which regenerates at once.
  GxSprite::drawFrame(_regen);
}

void GxText::updateColorTransform() {
  if (!colorTransform) colorTransform = rt::New<platform::ColorTransform>();
  // The tint is baked into the glyphs by the text formats; only alpha is left here.
  colorTransform->alphaMultiplier = alpha != 1 ? alpha : 1;
  useColorTransform = alpha != 1;
  dirty = true;
}

void GxText::calcFrame(bool always) {
  if (!textField) return;
  if (GxG::renderTile && !always) return;
  regenGraphic();
  GxSprite::calcFrame(always);
}

GxColor GxText::set_color(GxColor value) {
  if (!_defaultFormat) return color = value;
  if (_defaultFormat->color == rgbOf(value)) return value;
  _defaultFormat->color = rgbOf(value);
  color = value;
  updateDefaultFormat();
  return value;
}

rt::Ref<GxGraphic> GxText::set_graphic(rt::Ref<GxGraphic> value) {
  rt::Ref<GxGraphic> old = graphic;
  GxSprite::set_graphic(value);
  // A regenerated text lets go of its previous bitmap, unless that was a
  // graphic kept on no use (an atlas's, after stampOnAtlas).
  if (old && old->get_destroyOnNoUse()) BitmapFrontEnd::instance()->removeIfNoUse(old);
  return value;
}

rt::Ref<GxFramesCollection> GxText::set_frames(rt::Ref<GxFramesCollection> collection) {
  GxSprite::set_frames(collection);
  _regen = false;
  return collection;
}

GX_DEFINE_CLASS(GxText, "gx.text.GxText") {
  using T = GxText;
  const rt::Value no;
  c.field("text", &T::text, &T::set_text)
      .property("size", &T::get_size, &T::set_size)
      .property("font", &T::get_font, &T::set_font)
      .property("embedded", &T::get_embedded)
      .property("systemFont", &T::get_systemFont, &T::set_systemFont)
      .property("bold", &T::get_bold, &T::set_bold)
      .property("italic", &T::get_italic, &T::set_italic)
      .property("wordWrap", &T::get_wordWrap, &T::set_wordWrap)
      .property("alignment", &T::get_alignment, &T::set_alignment)
      .field("borderStyle", &T::borderStyle, &T::set_borderStyle)
      .field("borderColor", &T::borderColor, &T::set_borderColor)
      .field("borderSize", &T::borderSize, &T::set_borderSize)
      .field("borderQuality", &T::borderQuality, &T::set_borderQuality)
      .field("textField", &T::textField)
      .property("fieldWidth", &T::get_fieldWidth, &T::set_fieldWidth)
      .property("autoSize", &T::get_autoSize, &T::set_autoSize)
      .field("shadowOffset", &T::shadowOffset)
      .field("_defaultFormat", &T::_defaultFormat)
      .field("_formatAdjusted", &T::_formatAdjusted)
      .field("_formatRanges", &T::_formatRanges)
      .field("_font", &T::_font)
      .field("_regen", &T::_regen)
      .field("_borderPixels", &T::_borderPixels)
      .field("_borderColorTransform", &T::_borderColorTransform)
      .field("_hasBorderAlpha", &T::_hasBorderAlpha)
      .staticGetter("VERTICAL_GUTTER", [] { return VERTICAL_GUTTER; })
      .method("setFormat", &T::setFormat, {no, 8, GxColor::WHITE, no, no, 0, true})
      .method("setBorderStyle", &T::setBorderStyle, {no, 0, 1, 1})
      .method("stampOnAtlas", &T::stampOnAtlas)
      .method("addFormat", &T::addFormat, {no, -1, -1})
      .method("removeFormat", &T::removeFormat)
      .method("clearFormats", &T::clearFormats)
      .method("applyMarkup", &T::applyMarkup)
      .method("applyFormats", &T::applyFormats, {no, false})
      .method("set_text", &T::set_text)
      .method("get_size", &T::get_size)
      .method("set_size", &T::set_size)
      .method("set_font", &T::set_font)
      .method("set_systemFont", &T::set_systemFont)
      .method("set_bold", &T::set_bold)
      .method("set_italic", &T::set_italic)
      .method("set_wordWrap", &T::set_wordWrap)
      .method("set_alignment", &T::set_alignment)
      .method("set_borderStyle", &T::set_borderStyle)
      .method("set_borderColor", &T::set_borderColor)
      .method("set_borderSize", &T::set_borderSize)
      .method("set_borderQuality", &T::set_borderQuality)
      .method("set_fieldWidth", &T::set_fieldWidth)
      .method("set_autoSize", &T::set_autoSize)
      .method("regenGraphic", &T::regenGraphic)
      .method("applyBorderStyle", &T::applyBorderStyle)
      .method("applyBorderTransparency", &T::applyBorderTransparency)
      .method("copyTextWithOffset", &T::copyTextWithOffset)
      .method("drawTextFieldTo", &T::drawTextFieldTo)
      .staticMethod("copyTextFormat", &T::copyTextFormat, {no, no, true})
      .method("updateDefaultFormat", &T::updateDefaultFormat)
      .method("dtfCopy", &T::dtfCopy)
      .method("draw", &T::draw)
      .method("updateHitbox", &T::updateHitbox)
      .method("destroy", &T::destroy)
      .constructor<double, double, double, std::optional<std::string>, int32_t, bool>({0, 0, 0, no, 8, true});
}

}  // namespace gx
