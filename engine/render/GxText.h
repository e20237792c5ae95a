#pragma once
// A sprite whose picture is a line or block of text. It owns a text field
// that lays out and renders the glyphs; the sprite formats the field, draws
// it into a bitmap of its own cached graphic, paints an optional border
// (drop shadow or outline) under the glyphs, and is then drawn like any
// other sprite.
//
// Rendering is lazy: setters only mark the text (_regen), and the bitmap is
// rebuilt once, at the first draw, measure (width, height, updateHitbox),
// calcFrame(true) or stampOnAtlas after a burst of changes. A new bitmap is
// made only when the whole-pixel size changes.
//
// Nothing the text's settings hold can make a draw raise: format ranges the
// text field would refuse are skipped with one diagnostic line while the
// formats are applied (see applyFormats).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GxSprite.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/render/GxTextFormat.h"
#include "engine/render/GxTextFormatMarkerPair.h"
#include "engine/render/GxTextFormatRange.h"
#include "engine/render/atlas/GxNode.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace gx {

class GxText : public GxSprite {
  GX_CLASS(GxText, GxSprite)
 public:
  using Format = rt::Ref<platform::TextFormat>;

  // Pixels added to the text height; also the height before any graphic.
  static constexpr int32_t VERTICAL_GUTTER = 4;

  std::string text;
  GxTextBorderStyle borderStyle = GxTextBorderStyle::NONE;
  GxColor borderColor = 0;  // ARGB; its alpha byte makes the border see-through
  double borderSize = 1;
  double borderQuality = 1;  // in 0..1: the share of borderSize used as passes
  rt::Ref<platform::TextField> textField;  // null after destroy
  rt::Ref<GxPoint> shadowOffset;           // times borderSize: the glyphs' place over a SHADOW

  void construct(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
                 int32_t size = 8, bool embeddedFont = true);

  // Always resets borderSize and borderQuality to 1.
  GxText* setFormat(std::optional<std::string> font = std::nullopt, int32_t size = 8,
                    GxColor color = GxColor::WHITE, std::optional<std::string> alignment = std::nullopt,
                    std::optional<GxTextBorderStyle> borderStyle = std::nullopt, GxColor borderColor = 0,
                    bool embeddedFont = true);
  GxText* setBorderStyle(GxTextBorderStyle style, GxColor color = 0, double size = 1, double quality = 1);
  // Brings the text up to date and packs its bitmap into a run-time atlas
  // (a GxAtlas), then shows the atlas's frame of it; false (own frames kept)
  // when the atlas cannot hold it.
  bool stampOnAtlas(const rt::Value& atlas);

  // ---- Format ranges ---------------------------------------------------------------
  GxText* addFormat(rt::Ref<GxTextFormat> format, int32_t start = -1, int32_t end = -1);
  // Without a span every range of that format goes.
  GxText* removeFormat(const rt::Ref<GxTextFormat>& format, std::optional<int32_t> start = std::nullopt,
                       std::optional<int32_t> end = std::nullopt);
  GxText* clearFormats();
  virtual GxText* applyMarkup(const std::string& input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules);

  // ---- Properties --------------------------------------------------------------------
  virtual std::string set_text(std::string value);
  // What set_text does, without the copy it gives back: the text and the
  // field keep their storage (a line rewritten every hit makes nothing).
  void assignText(std::string_view value);
  // Renders the glyphs of the characters in the text's format into the
  // glyph cache, ahead of a text that will show them.
  void preloadGlyphs(std::string_view characters) const {
    if (textField) textField->preloadGlyphs(characters);
  }
  int32_t get_size() const;
  virtual int32_t set_size(int32_t value);
  std::optional<std::string> get_font() const { return _font; }
  std::optional<std::string> set_font(std::optional<std::string> id);
  bool get_embedded() const { return textField && textField->get_embedFonts(); }
  std::optional<std::string> get_systemFont() const;
  std::optional<std::string> set_systemFont(std::optional<std::string> name);
  bool get_bold() const;
  bool set_bold(bool value);
  bool get_italic() const;
  bool set_italic(bool value);
  bool get_wordWrap() const { return textField && textField->get_wordWrap(); }
  bool set_wordWrap(bool value);
  std::string get_alignment() const;
  std::optional<std::string> set_alignment(std::optional<std::string> value);
  GxTextBorderStyle set_borderStyle(GxTextBorderStyle style);
  GxColor set_borderColor(GxColor color);
  double set_borderSize(double value);
  double set_borderQuality(double value);
  double get_fieldWidth() const;
  double set_fieldWidth(double value);
  bool get_autoSize() const;
  bool set_autoSize(bool value);

  // ---- Overrides ---------------------------------------------------------------------
  void destroy() override;
  void draw() override;
  double get_width() const override;
  double get_height() const override;
  void updateHitbox() override;
  void drawFrame(bool force = false) override;
  void calcFrame(bool always = false) override;
  GxColor set_color(GxColor value) override;
  rt::Ref<GxGraphic> set_graphic(rt::Ref<GxGraphic> value) override;
  rt::Ref<GxFramesCollection> set_frames(rt::Ref<GxFramesCollection> frames) override;

 protected:
  Format _defaultFormat;
  Format _formatAdjusted;  // scratch while rendering
  std::vector<rt::Ref<GxTextFormatRange>> _formatRanges;  // sorted by start
  bool _regen = true;

  // The default format over the whole text, then each range in order; a
  // range starting at or past the end stops the walk, one the text field
  // would refuse is skipped with a diagnostic line.
  void applyFormats(const Format& target, bool useBorderColor = false);
  static void copyTextFormat(const Format& from, const Format& to, bool withAlign = true);
  // Every draw of the text field goes through here (tests record them).
  virtual void drawTextFieldTo(const rt::Ref<platform::BitmapData>& bitmap);
  void updateColorTransform() override;

 private:
  std::optional<std::string> _font;
  rt::Ref<platform::BitmapData> _borderPixels;  // the border's own layer when it is see-through
  rt::Ref<platform::ColorTransform> _borderColorTransform;
  bool _hasBorderAlpha = false;
  rt::Ref<GxNode> _atlasNode;  // where stampOnAtlas last put the text
  // Measuring inside regenGraphic must not regenerate again.
  bool regenerating_ = false;

  // ---- Rendering ---------------------------------------------------------------------
  void regenGraphic();
  void applyBorderStyle();
  void applyBorderTransparency();
  void copyTextWithOffset(double x, double y);
  void updateDefaultFormat();
  Format dtfCopy() const;
  // Measuring is logically const: it only brings the bitmap up to date.
  void regenForMeasure() const { const_cast<GxText*>(this)->regenGraphic(); }
};

}  // namespace gx
