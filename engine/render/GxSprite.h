#pragma once
// The drawable object of the engine. A sprite holds a cached graphic, a
// frames collection cut from it, the current frame, an animation controller
// that changes the frame over time, and the drawing parameters (origin,
// offset, scale, angle, alpha, colour, colour transform, blend mode, shader,
// antialiasing, flips and a clip rectangle). Each draw turns these into one
// matrix per camera and queues the frame into that camera's draw stack.
//
// The engine always renders in tile mode here: isSimpleRender is false and
// every sprite goes through drawComplex; the blit-mode members exist but are
// never taken. Frame pixels, stamping, pixel tests and pre-rotated sheets
// are in GxSpritePixels.cpp.
//
// Setters run harmlessly before initVars has made the helpers, because a
// derived initVars (a sprite group's) may replace it.
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/math/GxColor.h"
#include "engine/math/GxMatrix.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxGraphicsShader.h"
#include "engine/render/GxObject.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Maps.h"

namespace gx {

class GxTileFrames;

class GxSprite : public GxObject {
  GX_CLASS(GxSprite, GxObject)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;
  using Blend = std::optional<platform::BlendMode>;
  using Key = std::optional<std::string>;


  // The image a sprite draws when nothing was loaded.
  static constexpr const char* DEFAULT_GRAPHIC = "gx/images/logo/default.png";

  rt::Ref<GxAnimationController> animation;
  Bitmap framePixels;
  bool useFramePixels = false;
  bool antialiasing = false;
  bool dirty = false;
  rt::Ref<GxFrame> frame;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t numFrames = 0;
  rt::Ref<GxFramesCollection> frames;
  rt::Ref<GxGraphic> graphic;
  double bakedRotationAngle = 0;
  double alpha = 0;
  int32_t facing = 0;
  bool flipX = false;
  bool flipY = false;
  rt::Ref<GxPoint> origin;
  rt::Ref<GxPoint> offset;
  rt::Ref<GxPoint> scale;
  Blend blend;  // none: normal blending
  GxColor color = 0;
  rt::Ref<platform::ColorTransform> colorTransform;
  bool useColorTransform = false;
  rt::Ref<GxRect> clipRect;
  rt::Ref<GxGraphicsShader> shader;  // null: the graphic's

  // A graphic source is a GxGraphic, a BitmapData or an asset id (text).
  void construct(double x = 0, double y = 0, const rt::Value& graphic = rt::Value());

  // ---- Loading ---------------------------------------------------------------
  virtual rt::Ref<GxSprite> clone();
  virtual GxSprite* loadGraphicFromSprite(const rt::Ref<GxSprite>& sprite);
  // Unchanged when the cache gives no graphic for the source.
  virtual GxSprite* loadGraphic(const rt::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                                int32_t frameHeight = 0, bool unique = false, Key key = std::nullopt);
  virtual GxSprite* loadRotatedGraphic(const rt::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                       bool antialiasing = false, bool pad = false, Key key = std::nullopt);
  GxSprite* loadRotatedFrame(const rt::Ref<GxFrame>& frame, int32_t rotations = 16, bool antialiasing = false,
                             bool pad = false);
  // Key without one given: "<width>x<height>:<signed ARGB>".
  virtual GxSprite* makeGraphic(int32_t width, int32_t height, GxColor color = GxColor::WHITE, bool unique = false,
                                Key key = std::nullopt);
  // Keeps the named animations and the one playing unless told otherwise.
  GxSprite* setFrames(const rt::Ref<GxFramesCollection>& frames, bool keepAnimations = true);

  // ---- Size and placement --------------------------------------------------------
  // Scale so that the frame is drawn at that size; the hitbox stays.
  void setGraphicSize(double width = 0, double height = 0);
  // Hitbox and offset from the scaled frame size, origin centred.
  virtual void updateHitbox();
  void centerOffsets(bool adjust = false);
  void centerOrigin();
  rt::Ref<GxPoint> getGraphicMidpoint(rt::Ref<GxPoint> point = nullptr);
  // Holds the frame at any rotation when rotated or scaled.
  bool isOnScreen(const rt::Ref<GxCamera>& camera = nullptr) override;

  // ---- Drawing -------------------------------------------------------------
  void update(double elapsed) override;
  void updateAnimation(double elapsed);
  void draw() override;
  virtual void stamp(const rt::Ref<GxSprite>& source, int32_t x = 0, int32_t y = 0);
  virtual void drawFrame(bool force = false);
  virtual void calcFrame(bool always = false);
  Bitmap updateFramePixels();

  // ---- Colour ----------------------------------------------------------------
  // Multipliers are floats, offsets whole numbers.
  void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                         double alphaMultiplier = 1, int32_t redOffset = 0, int32_t greenOffset = 0,
                         int32_t blueOffset = 0, int32_t alphaOffset = 0);
  virtual rt::Value replaceColor(GxColor color, GxColor newColor, bool fetchPositions = false);
  virtual bool pixelsOverlapPoint(const rt::Ref<GxPoint>& point, int32_t mask = 0xFF,
                                  rt::Ref<GxCamera> camera = nullptr);

  // ---- Frames, flips and pixels -------------------------------------------------
  void setFacingFlip(int32_t direction, bool flipX, bool flipY);
  virtual Bitmap get_pixels() const;
  virtual Bitmap set_pixels(const Bitmap& pixels);
  bool set_useFramePixels(bool value);
  bool set_antialiasing(bool value) { return antialiasing = value; }
  // The frame now shown (the collection's first for null).
  rt::Ref<GxFrame> set_frame(rt::Ref<GxFrame> value) {
    GxFrame* shown = showFrame(value);
    return rt::Ref<GxFrame>(shown);
  }
  // What set_frame does, answering without a reference of its own (a
  // playing animation changes the frame every frame, and each reference is
  // an atomic count on a frame every sprite of the sheet shares, which waits
  // for the memory traffic before it); subclasses change set_frame here.
  virtual GxFrame* showFrame(rt::Ref<GxFrame> value);
  virtual int32_t set_facing(int32_t direction);
  virtual double set_alpha(double value);
  virtual GxColor set_color(GxColor value);
  virtual Blend set_blend(Blend value);
  // Keeps the use counts of the old and the new graphic.
  virtual rt::Ref<GxGraphic> set_graphic(rt::Ref<GxGraphic> value);
  // Rounds the caller's rectangle in place and keeps that very object.
  virtual rt::Ref<GxRect> set_clipRect(rt::Ref<GxRect> rect);
  virtual rt::Ref<GxFramesCollection> set_frames(rt::Ref<GxFramesCollection> frames);
  virtual bool set_flipX(bool value);
  virtual bool set_flipY(bool value);
  double set_angle(double value) override;

  void destroy() override;

 protected:
  // The private copy of frame that is drawn (clipped when clipRect is set).
  rt::Ref<GxFrame> _frame;
  // Scratch of the drawing step: the frame's matrix to camera space and the
  // source rectangle of bitmap copies.
  rt::Ref<GxMatrix> _matrix;
  rt::Ref<platform::Rectangle> _flashRect;
  // The sine and cosine of angle, refreshed by updateTrig after a change.
  double _sinAngle = 0;
  double _cosAngle = 1;
  bool _angleChanged = true;

  void initVars() override;
  // Empty hook after a graphic or frames were loaded.
  virtual void graphicLoaded();
  // The frame-dependent state after a new collection.
  virtual void resetHelpers();
  // The draw of one camera: drawComplex unless isSimpleRender (never in
  // tile mode).
  virtual void drawComplex(const rt::Ref<GxCamera>& camera);
  virtual bool isSimpleRender(const rt::Ref<GxCamera>& camera = nullptr);
  void updateTrig();
  // The flips the frame is drawn with: the sprite's against the frame's,
  // then against the current animation's.
  bool checkFlipX() const;
  bool checkFlipY() const;
  virtual void updateColorTransform();

 private:
  rt::Ref<GxGraphic> _frameGraphic;
  int32_t _facingHorizontalMult = 1;
  int32_t _facingVerticalMult = 1;
  rt::Ref<platform::Point> _flashPoint;
  rt::Ref<platform::Rectangle> _flashRect2;
  rt::Ref<platform::Point> _flashPointZero;
  rt::Ref<GxPoint> _halfSize;
  // Direction to a record {x, y}: the flips set_facing applies.
  rt::Ref<rt::IntMap> _facingFlip;
  // The frame size the size helpers (_halfSize, _flashRect) were last set
  // from; -1 before.
  int32_t _helpersWidth = -1;
  int32_t _helpersHeight = -1;

  // A sprite's steps mostly wait on memory (its points, frame copy,
  // controller and matrix are separate objects): the parts a step reads are
  // asked for together at its start, so that the waits overlap. They change
  // nothing.
  void prefetchUpdateParts() const;
  void prefetchDrawParts() const;

  void resetFrame();
  void resetFrameSize();
  void resetSize();
  void resetSizeFromFrame();
  void drawSimple(const rt::Ref<GxCamera>& camera);
  bool isSimpleRenderBlit(const rt::Ref<GxCamera>& camera = nullptr);
  void checkEmptyFrame();
  // The tile frames of a graphic (found again or new) for one tile size.
  static rt::Ref<GxTileFrames> tileFramesOf(GxGraphic* graphic, int32_t tileWidth, int32_t tileHeight);
};

}  // namespace gx
