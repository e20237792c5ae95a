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
#include "engine/graphics/frames/GxShownFrame.h"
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

  // The fields go on from the object's by the per-frame walk that reads
  // them: first what only a draw reads, then what both a draw and a frame
  // change read, then what only a frame change reads, then what neither
  // reads; askAhead asks for the lines of one walk alone (the by-name order
  // is the registration's). The helpers an update or a draw reads (the
  // points, the controller, the matrix, the colour transform) live in the
  // sprite's own allocation, as the object's do: a reference to one keeps
  // the sprite alive. The scratch of the pixel operations is made apart, at
  // its first use (most sprites never take one).
  rt::InteriorRef<GxPoint> offset{*this};
  rt::InteriorRef<GxPoint> origin{*this};
  rt::InteriorRef<GxPoint> scale{*this};

 protected:
  // The sine and cosine of angle, refreshed by updateTrig after a change.
  double _sinAngle = 0;
  double _cosAngle = 1;
  // Scratch of the drawing step: the frame's matrix to camera space.
  rt::InteriorRef<GxMatrix> _matrix{*this};

 public:
  rt::InteriorRef<platform::ColorTransform> colorTransform{*this};
  Blend blend;  // none: normal blending
  rt::Ref<GxGraphicsShader> shader;  // null: the graphic's
  Bitmap framePixels;
  double alpha = 0;
  double bakedRotationAngle = 0;
  bool antialiasing = false;
  bool flipX = false;
  bool flipY = false;
  bool useFramePixels = false;
  bool dirty = false;

 protected:
  bool _angleChanged = true;

 public:
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;

 protected:
  // What the draw reads: the frame shown itself, or the sprite's own copy of
  // it while a clip rectangle or painted pixels change it (_frameCopy). By
  // name a written frame becomes that copy.
  GxFrame* _frame = nullptr;

 private:
  rt::InteriorRef<GxPoint> _halfSize{*this};

 public:
  rt::InteriorRef<GxAnimationController> animation{*this};
  GxShownFrame frame;  // counted apart: GxShownFrame.h
  rt::Ref<GxFramesCollection> frames;
  rt::Ref<GxRect> clipRect;
  int32_t numFrames = 0;

 private:
  // The frame size the size helpers (_halfSize, _flashRect) were last set
  // from; -1 before.
  int32_t _helpersWidth = -1;
  int32_t _helpersHeight = -1;

 public:
  int32_t facing = 0;

 private:
  rt::Ref<GxGraphic> _frameGraphic;

 public:
  bool useColorTransform = false;

 private:
  // A made sprite's facing map and its pixel scratch are made at their first
  // use (most sprites never set a facing flip nor take a pixel operation).
  bool _facingFlipToMake : 1 = false;
  bool _pixelScratchToMake : 1 = false;

 public:
  GxColor color = 0;
  rt::Ref<GxGraphic> graphic;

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
  bool isOnScreen(GxCamera* camera = nullptr) override;

  // ---- Drawing -------------------------------------------------------------
  void update(double elapsed) override;
  void updateAnimation(double elapsed);
  void draw() override;
  // The lines of the sprite's own block that the walk reads (a frame
  // change's for an update, the draw's for a draw).
  void askAhead(Walk walk) const override;
  // The current animation, which both walks read.
  void askThrough(Walk walk) const override;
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
  // showFrame's own body, for a frame the caller or the sprite's collection
  // holds: what the controller shows on a sprite of this very class. Its
  // common case inline: a frame of the size shown before, drawn as it is (no
  // clip rectangle, no graphic over painted pixels).
  GxFrame* showHeldFrame(GxFrame* value) {
    if (!value || clipRect || _frameGraphic || !sizedFor(*value)) return showOtherFrame(value);
    frame = value;
    dirty = true;
    _frame = value;
    return value;
  }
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
  // The source rectangle of bitmap copies, (0, 0, frameWidth, frameHeight):
  // pixel scratch (makePixelScratch).
  rt::Ref<platform::Rectangle> _flashRect;

  // The pixel scratch (_flashRect and the private three), made now if still
  // to be made (null on an empty instance or after destroy): called before
  // any use of them.
  void makePixelScratch();

  void initVars() override;
  // Empty hook after a graphic or frames were loaded.
  virtual void graphicLoaded();
  // The frame-dependent state after a new collection.
  virtual void resetHelpers();
  // The draw of one camera: drawComplex unless isSimpleRender (never in
  // tile mode).
  virtual void drawComplex(GxCamera* camera);
  virtual bool isSimpleRender(GxCamera* camera = nullptr);
  void updateTrig();
  // The flips the frame is drawn with: the sprite's against the frame's,
  // then against the current animation's.
  bool checkFlipX() const;
  bool checkFlipY() const;
  virtual void updateColorTransform();

 private:
  int32_t _facingHorizontalMult = 1;
  int32_t _facingVerticalMult = 1;
  // The sprite's own drawn frame (clipped, or over painted pixels), kept for
  // the next change that needs one.
  rt::Ref<GxFrame> _frameCopy;
  // Pixel scratch: a copy's destination, the graphic's rectangle, the origin.
  rt::Ref<platform::Point> _flashPoint;
  rt::Ref<platform::Rectangle> _flashRect2;
  rt::Ref<platform::Point> _flashPointZero;
  // Direction to a record {x, y}: the flips set_facing applies.
  rt::Ref<rt::IntMap> _facingFlip;

  // The facing map, made now if still to be made (null on an empty instance
  // or after null was written by name).
  rt::IntMap* facingFlips();
  rt::Ref<rt::IntMap> get__facingFlip() { return rt::Ref<rt::IntMap>(facingFlips()); }
  rt::Ref<rt::IntMap> set__facingFlip(rt::Ref<rt::IntMap> value);

  // By name: the drawn frame, and a frame written there drawn as the
  // sprite's own copy.
  rt::Ref<GxFrame> get__frame() const { return rt::Ref<GxFrame>(_frame); }
  rt::Ref<GxFrame> set__frame(rt::Ref<GxFrame> value);
  // The drawn frame after a change of frame or clip: the frame itself, or
  // with a clip rectangle the sprite's own clipped copy.
  void refreshDrawnFrame();
  // When the drawn frame is the shown frame, it becomes a copy of its own
  // (the shown frame is about to be let go).
  void keepDrawnFrame();
  // Lets the sprite's own drawn copy go (destroyed, or a spare of the
  // graphic when nothing else holds it).
  void releaseFrameCopy();
  // A plain by-name write of frame: stored alone, as a field is, the drawn
  // frame kept first.
  void storeFrame(rt::Ref<GxFrame> value);

  // By name the scratch reads as made at construction, as the other helpers.
  template <class T, rt::Ref<T> GxSprite::*Slot>
  rt::Ref<T> getScratch() {
    makePixelScratch();
    return this->*Slot;
  }
  template <class T, rt::Ref<T> GxSprite::*Slot>
  rt::Ref<T> setScratch(rt::Ref<T> value) {
    makePixelScratch();
    return this->*Slot = std::move(value);
  }

  // The draw matrix in the making: drawComplex's steps 1 to 5 (the frame's
  // own matrix with the flips, minus the origin, the scale, the turn) give
  // it, the screen point and the pixel rounding finish it.
  struct DrawMatrix {
    double a, b, c, d, tx, ty;
  };
  DrawMatrix frameMatrix(double originX, double originY);
  // Rounded on a pixel-perfect camera, stored in _matrix and queued there.
  void queueDraw(GxCamera* camera, DrawMatrix m);
  // isOnScreen on that camera.
  bool onScreen(const GxCamera& camera) const;
  // A sprite of this very class on one camera, its own screen point in
  // place: the on-screen test, the screen position less the offset and
  // drawComplex in one pass, each step the same operations in the same
  // order as the calls it stands for.
  void drawPlain(GxCamera& camera);

  // The rest of showHeldFrame.
  GxFrame* showOtherFrame(GxFrame* value);
  // Whether the size helpers already hold the frame's size (the frames of
  // a sheet mostly share one).
  bool sizedFor(const GxFrame& f) const {
    return f.sourceSize && _halfSize && frameInt(f.sourceSize->x) == _helpersWidth &&
           frameInt(f.sourceSize->y) == _helpersHeight && frameWidth == _helpersWidth && frameHeight == _helpersHeight;
  }

  void resetFrame();
  void resetFrameSize();
  void resetSize();
  void resetSizeFromFrame();
  void drawSimple(GxCamera* camera);
  bool isSimpleRenderBlit(GxCamera* camera = nullptr);
  void checkEmptyFrame();
  // The tile frames of a graphic (found again or new) for one tile size.
  static rt::Ref<GxTileFrames> tileFramesOf(GxGraphic* graphic, int32_t tileWidth, int32_t tileHeight);
};

}  // namespace gx
