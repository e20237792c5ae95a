#pragma once
// A sprite whose picture is a bitmap of its own size, into which the sprites
// of its group leave smears. Every `delay` draws the bitmap is faded by a
// colour transform and the members' current frames are painted over it at
// their places relative to the area (which starts at the sprite's x, y).
//
// The area repaints only from draw: one that is not drawn neither fades nor
// collects. Its size is its own (_width, _height); the object's width and
// height fields are not used. A bitmap replaced by a resize is not disposed:
// the sprite shows it until the next repaint sets the new one.
#include <optional>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxSprite.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/BlendMode.h"
#include "platform/geom/ColorTransform.h"

namespace gx {

class GxTrailArea : public GxSprite {
  GX_CLASS(GxTrailArea, GxSprite)
 public:
  using Group = GxTypedGroup<GxSprite>;

  int32_t delay = 2;           // draws from one repaint to the next
  bool simpleRender = false;   // plain pixel copies instead of transformed draws
  Blend blendMode;             // of the transformed draws; none: normal
  rt::Ref<Group> group;        // the sprites painted into the area
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 0.8;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;
  int32_t _counter = 0;
  double _width = 1;
  double _height = 1;
  Bitmap _areaPixels;

  // A size of 0 or less is the game's. Absent (or null) arguments take the
  // defaults shown.
  void construct(std::optional<int32_t> x = 0, std::optional<int32_t> y = 0, std::optional<int32_t> width = 0,
                 std::optional<int32_t> height = 0, std::optional<double> alphaMultiplier = 0.8,
                 std::optional<int32_t> delay = 2, std::optional<bool> simpleRender = false,
                 std::optional<bool> antialiasing = false, Blend blendMode = std::nullopt);

  rt::Ref<GxSprite> add(rt::Ref<GxSprite> sprite);
  // Clears what the area has collected.
  void resetTrail();

  void setSize(double width, double height) override;
  double set_width(double width) override;
  double set_height(double height) override;
  double get_width() const override { return _width; }
  double get_height() const override { return _height; }
  void draw() override;
  void destroy() override;

 private:
  void repaint();
  void paintMember(GxSprite& member);
  static Bitmap blank(double width, double height);

  // Working objects of the repaint, kept so a repaint allocates nothing.
  rt::Ref<platform::ColorTransform> _fade;
  rt::Ref<platform::Rectangle> _copyRect;
  rt::Ref<platform::Point> _copyPoint;
};

}  // namespace gx
