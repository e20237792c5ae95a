#pragma once
// The progress bar: a sprite that shows a value between min and max as a
// filled part over an empty background, growing in one of eight directions,
// optionally following a numeric property (read by name) and the position of
// a parent object.
//
// Tile mode only: the empty bar is the sprite's own frame and the filled
// part a clipped copy of the front frame drawn on top of it. The blit-mode
// fields exist and stay null. Bar bitmaps are built once per key and shared
// through the graphics cache; a value change only clips a frame.
#include <string>
#include <vector>

#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/render/GxSprite.h"
#include "engine/ui/GxBarFillDirection.h"
#include "runtime/Function.h"

namespace gx {

class GxBar : public GxSprite {
  GX_CLASS(GxBar, GxSprite)
 public:
  using Colors = std::vector<int32_t>;
  static constexpr int32_t DEFAULT_EMPTY = int32_t(0xFF005100u);
  static constexpr int32_t DEFAULT_FILLED = int32_t(0xFF00F400u);
  static constexpr int32_t WHITE = GxColor::WHITE;

  bool fixedPosition = true;
  double pxPerPercent = 0;
  rt::Ref<GxPoint> positionOffset;
  bool killOnEmpty = false;
  double value = 0;
  double min = 0;
  double max = 0;
  double range = 0;
  double pct = 0;
  int32_t numDivisions = 100;
  rt::Ref<rt::Object> parent;
  std::string parentVariable;
  int32_t barWidth = 0;
  int32_t barHeight = 0;
  rt::Ref<GxImageFrame> frontFrames;
  GxBarFillDirection fillDirection = GxBarFillDirection::LEFT_TO_RIGHT;
  rt::Ref<rt::Function> emptyCallback;
  rt::Ref<rt::Function> filledCallback;

  void construct(double x = 0, double y = 0, GxBarFillDirection direction = GxBarFillDirection::LEFT_TO_RIGHT,
                 int32_t width = 100, int32_t height = 10, rt::Ref<rt::Object> parentRef = nullptr,
                 std::string variable = "", double min = 0, double max = 100, bool showBorder = false);

  // ---- Pictures (each returns the bar) -----------------------------------------
  GxBar* createFilledBar(GxColor empty, GxColor fill, bool showBorder = false, GxColor border = WHITE);
  GxBar* createColoredEmptyBar(GxColor empty, bool showBorder = false, GxColor border = WHITE);
  GxBar* createColoredFilledBar(GxColor fill, bool showBorder = false, GxColor border = WHITE);
  GxBar* createGradientBar(const Colors& empty, const Colors& fill, int32_t chunkSize = 1, int32_t rotation = 180,
                           bool showBorder = false, GxColor border = WHITE);
  GxBar* createGradientEmptyBar(const Colors& empty, int32_t chunkSize = 1, int32_t rotation = 180,
                                bool showBorder = false, GxColor border = WHITE);
  GxBar* createGradientFilledBar(const Colors& fill, int32_t chunkSize = 1, int32_t rotation = 180,
                                 bool showBorder = false, GxColor border = WHITE);
  // A null image gives a solid bar of the background colour.
  GxBar* createImageBar(const rt::Value& empty, const rt::Value& fill, GxColor emptyBackground = GxColor::BLACK,
                        GxColor fillBackground = GxColor::PLATKIT);
  GxBar* createImageEmptyBar(const rt::Value& empty, GxColor background = GxColor::BLACK);
  GxBar* createImageFilledBar(const rt::Value& fill, GxColor background = GxColor::PLATKIT);

  // ---- Range and parent -----------------------------------------------------------
  // Raises "GxBar: max cannot be less than or equal to min" for min >= max.
  void setRange(double min, double max);
  void setParent(rt::Ref<rt::Object> parentRef, std::string variable, bool track = false, int32_t offsetX = 0,
                 int32_t offsetY = 0);
  void trackParent(int32_t offsetX, int32_t offsetY);
  void stopTrackingParent(int32_t posX, int32_t posY);
  // A null callback keeps the old one; killOnEmpty is always replaced.
  void setCallbacks(rt::Ref<rt::Function> onEmpty, rt::Ref<rt::Function> onFilled, bool killOnEmpty = false);
  // The parent's property by name, 0 when it is not a number.
  void updateValueFromParent();

  // ---- The picture from the value --------------------------------------------
  void updateBar();
  void updateEmptyBar();
  void updateFilledBar();

  // ---- Properties ---------------------------------------------------------------
  double get_percent() const;
  double set_percent(double p);
  double set_value(double x);
  int32_t set_numDivisions(int32_t n);
  GxBarFillDirection set_fillDirection(GxBarFillDirection d);
  rt::Ref<GxImageFrame> get_frontFrames() const { return frontFrames; }
  rt::Ref<GxImageFrame> set_frontFrames(rt::Ref<GxImageFrame> f);
  rt::Ref<GxImageFrame> get_backFrames() const;
  rt::Ref<GxImageFrame> set_backFrames(rt::Ref<GxImageFrame> f);

  void update(double elapsed) override;
  void draw() override;
  Bitmap set_pixels(const Bitmap& pixels) override;
  void destroy() override;
  std::string toString() const override;

 private:
  bool _fillHorizontal = true;
  rt::Ref<GxFrame> _frontFrame;
  rt::Ref<GxRect> _filledGxRect;
  // Blit-mode members: never made in tile mode.
  Bitmap _emptyBar;
  rt::Ref<platform::Rectangle> _emptyBarRect;
  Bitmap _filledBar;
  rt::Ref<platform::Point> _zeroOffset;
  rt::Ref<platform::Rectangle> _filledBarRect;
  rt::Ref<platform::Point> _filledBarPoint;
  int32_t _maxPercent = 100;

  // (value - min) / range, 0 when not finite (no range yet, NaN value).
  double fraction() const;
  // The graphic cached under the key, built by make only when missing.
  template <class Make>
  static rt::Ref<GxGraphic> cached(const std::string& key, Make make);
  // The solid or gradient bitmap of one picture, with its border.
  Bitmap solidBitmap(GxColor colour, bool showBorder, GxColor border) const;
  Bitmap gradientBitmap(const Colors& colours, int32_t chunkSize, int32_t rotation, bool showBorder,
                        GxColor border) const;
  std::string solidKey(const char* prefix, GxColor colour, bool showBorder, GxColor border) const;
  std::string gradientKey(const Colors& colours, int32_t chunkSize, int32_t rotation, bool showBorder,
                          GxColor border) const;
  void setEmptyGraphic(const rt::Ref<GxGraphic>& graphic);
  void setFilledGraphic(const rt::Ref<GxGraphic>& graphic);
  // Where the filled length goes, by direction.
  void placeFilledRect(double maxScale, int32_t interval);
  void drawFront(const rt::Ref<GxCamera>& camera);
  bool destroyed() const { return !_filledBarRect; }
};

}  // namespace gx
