#pragma once
// One view of the game world. A camera owns a small display tree that the
// camera front end puts under the game object:
//
//   flashSprite (at the viewport's centre: angle and zoom act about it)
//     _scrollRect (its scroll rectangle clips the view)
//       canvas (its graphics receive every draw of the frame)
//
// Sprites queue their textured quads into the camera's draw stack
// (GxCameraDrawStack.cpp): consecutive quads with one graphic and one set of
// render states share a batch, and render() hands the batches to the canvas
// once per frame. The draw items live in one class-wide store for the whole
// run; the camera chains them through non-owning pointers.
#include <cstdint>
#include <optional>

#include "engine/core/GxBasic.h"
#include "engine/math/GxColor.h"
#include "engine/math/GxMatrix.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxGraphicsShader.h"
#include "engine/util/GxColorTransformUtil.h"
#include "engine/render/GxObject.h"
#include "engine/util/GxAxes.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/BlendMode.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {
class Graphics;
}  // namespace platform

namespace gx {

// The follow styles; the enumeration with its by-name values lives in
// GxCameraFollowStyle.h (LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT,
// SCREEN_BY_SCREEN, NO_DEAD_ZONE).
enum class GxCameraFollowStyle : int32_t;

class GxDrawBaseItem;
class GxDrawQuadsItem;
class GxFrame;
class GxGraphic;

class GxCamera : public GxBasic {
  GX_CLASS(GxCamera, GxBasic)
 public:

  using Blend = std::optional<platform::BlendMode>;

  // ---- Class-wide --------------------------------------------------------
  // The cameras of every object without a list of its own. One shared list
  // object: groups swap it while their members draw. Created by bootRender.
  static rt::Ref<rt::Array> _defaultCameras;
  // The zoom of new cameras; the facade's init sets the game's zoom.
  static double defaultZoom;

  static rt::Ref<rt::Array> get_defaultCameras() { return _defaultCameras; }
  static rt::Ref<rt::Array> set_defaultCameras(rt::Ref<rt::Array> list);

  // Every draw item ever made, in order of creation; items are never freed
  // while the program runs. Tests empty it (with the free lists) through
  // resetDrawStorage, with no camera holding items.
  static void resetDrawStorage();
  static size_t drawItemsCreated();
  // Adds `count` quad items at the end of the shared free list, each with
  // room for `quads` quads, for batches a scene will soon draw besides its
  // present ones (else each is made, and its arrays grown, on the frame
  // that first needs it).
  static void addDrawItems(int32_t count, int32_t quads);

  // ---- View --------------------------------------------------------------
  double x = 0;
  double y = 0;
  double scaleX = 0;
  double scaleY = 0;
  double totalScaleX = 0;
  double totalScaleY = 0;
  std::optional<GxCameraFollowStyle> style;
  rt::Ref<GxObject> target;
  rt::Ref<GxPoint> targetOffset;
  double followLerp = 0;
  rt::Ref<GxRect> deadzone;
  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;
  // The world position that maps to the camera's top-left at the initial zoom.
  rt::Ref<GxPoint> scroll;
  rt::Ref<platform::BitmapData> buffer;  // blit mode only: null
  // Background colour (ARGB), taken from the cameras front end when made.
  GxColor bgColor = 0;
  rt::Ref<rt::Object> screen;  // blit mode only (a sprite of the buffer): null
  bool useBgAlphaBlending = false;
  rt::Ref<platform::Sprite> flashSprite;
  bool pixelPerfectRender = false;
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;
  double alpha = 1;
  double angle = 0;
  GxColor color = GxColor::WHITE;
  bool antialiasing = false;
  rt::Ref<GxPoint> followLead;
  bool filtersEnabled = true;
  double initialZoom = 1;
  rt::Ref<platform::Sprite> canvas;  // receives every draw of the frame

  void construct(int32_t X = 0, int32_t Y = 0, int32_t Width = 0, int32_t Height = 0, double Zoom = 0);

  // ---- Following and scrolling ---------------------------------------------
  void follow(const rt::Ref<GxObject>& Target, std::optional<GxCameraFollowStyle> Style = std::nullopt,
              std::optional<double> Lerp = std::nullopt);
  void focusOn(const rt::Ref<GxPoint>& point);
  void snapToTarget();
  void setScrollBounds(std::optional<double> MinX, std::optional<double> MaxX, std::optional<double> MinY,
                       std::optional<double> MaxY);
  void setScrollBoundsRect(double X = 0, double Y = 0, double Width = 0, double Height = 0, bool UpdateWorld = false);
  void updateScroll();
  bool containsPoint(const rt::Ref<GxPoint>& point, double Width = 0, double Height = 0) const;
  GxCamera* copyFrom(const rt::Ref<GxCamera>& Camera);

  // ---- Geometry --------------------------------------------------------------
  void setScale(double X, double Y);
  void onResize();
  void setSize(int32_t Width, int32_t Height);
  void setPosition(double X = 0, double Y = 0);
  double set_x(double v);
  double set_y(double v);
  int32_t set_width(int32_t v);
  int32_t set_height(int32_t v);
  double set_zoom(double Zoom);
  double set_alpha(double Alpha);
  double set_angle(double Angle);
  GxColor set_color(GxColor Color);
  bool set_antialiasing(bool v);
  double set_followLerp(double v);
  bool set_visible(bool v) override;
  void setFilters(rt::Value filters);

  // ---- Effects -----------------------------------------------------------
  void flash(GxColor Color = GxColor::WHITE, double Duration = 1, rt::Ref<rt::Function> OnComplete = nullptr,
             bool Force = false);
  void fade(GxColor Color = GxColor::BLACK, double Duration = 1, bool FadeIn = false,
            rt::Ref<rt::Function> OnComplete = nullptr, bool Force = false);
  void shake(double Intensity = 0.05, double Duration = 0.5, rt::Ref<rt::Function> OnComplete = nullptr,
             bool Force = true, GxAxes Axes = GxAxes::XY);
  void stopFX();

  // ---- Life cycle ----------------------------------------------------------
  void update(double elapsed) override;
  void destroy() override;

  // ---- Draw stack (GxCameraDrawStack.cpp) ------------------------------------
  // Queues one frame drawn through a full matrix (frame space to camera
  // space). pixels is read in blit mode only.
  // Inline: every sprite's draw comes here, and mostly continues the batch.
  void drawPixels(const GxFrame& frame, const platform::BitmapData*, const GxMatrix& matrix,
                  const platform::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                  bool smoothing = false, const rt::Ref<GxGraphicsShader>& shader = nullptr) {
    const bool isColored = GxColorTransformUtil::hasRGBMultipliers(transform);
    const bool hasColorOffsets = GxColorTransformUtil::hasRGBAOffsets(transform);
    GxDrawQuadsItem* item = continuesBatch(frame.parent, isColored, hasColorOffsets, blend, smoothing, shader)
                                ? _headTiles
                                : startQuadBatch(frame.parent, isColored, hasColorOffsets, blend, smoothing, shader);
    item->addQuad(frame, matrix, transform);
  }
  void drawPixels(const rt::Ref<GxFrame>& frame, const rt::Ref<platform::BitmapData>& pixels, const GxMatrix& matrix,
                  const rt::Ref<platform::ColorTransform>& transform = nullptr, Blend blend = std::nullopt,
                  bool smoothing = false, const rt::Ref<GxGraphicsShader>& shader = nullptr) {
    drawPixels(*frame, pixels.get(), matrix, transform.get(), blend, smoothing, shader);
  }
  // Queues one unrotated, unscaled frame at a point.
  void copyPixels(const rt::Ref<GxFrame>& frame, const rt::Ref<platform::BitmapData>& pixels,
                  const rt::Ref<platform::Rectangle>& sourceRect, const rt::Ref<platform::Point>& destPoint,
                  const rt::Ref<platform::ColorTransform>& transform = nullptr, Blend blend = std::nullopt,
                  bool smoothing = false, const rt::Ref<GxGraphicsShader>& shader = nullptr);
  // Every item of this frame back onto the free lists, the oldest first.
  void clearDrawStack();
  // Each item of the frame, in the order they were queued, into the canvas.
  void render();
  // A solid rectangle one pixel beyond the view on every side; nothing at
  // FxAlpha 0. graphics null: the canvas's.
  virtual void fill(GxColor Color, bool BlendAlpha = true, double FxAlpha = 1.0, platform::Graphics* graphics = nullptr);
  // The flash, then the fade, over everything rendered.
  void drawFX();
  // Blit mode only; tile mode gives the argument back.
  GxRect* transformRect(GxRect* rect) const { return rect; }
  GxPoint* transformPoint(GxPoint* point) const { return point; }
  GxPoint* transformVector(GxPoint* vector) const { return vector; }
  platform::DisplayObject* transformObject(platform::DisplayObject* object) const;

  // The graphics every item of this camera draws into; null once destroyed.
  platform::Graphics* canvasGraphics() const;

 private:
  // The free list of quads items shared by all cameras, chained through
  // nextTyped (non-owning: the items store holds them). Nothing queues
  // triangles, so there is no triangles item and no free list for one.
  static GxDrawQuadsItem* _storageTilesHead;

  // ---- View --------------------------------------------------------------
  rt::Ref<GxMatrix> _blitMatrix;
  bool _useBlitMatrix = false;

  // ---- Effects -----------------------------------------------------------
  rt::Ref<platform::Rectangle> _flashRect;
  rt::Ref<platform::Point> _flashPoint;
  rt::Ref<GxPoint> _flashOffset;
  GxColor _fxFlashColor = 0;
  double _fxFlashDuration = 0;
  rt::Ref<rt::Function> _fxFlashComplete;
  double _fxFlashAlpha = 0;
  GxColor _fxFadeColor = 0;
  rt::Ref<GxPoint> _lastTargetPosition;
  rt::Ref<GxPoint> _scrollTarget;
  double _fxFadeDuration = 0;
  bool _fxFadeIn = false;
  rt::Ref<rt::Function> _fxFadeComplete;
  bool _fxFadeCompleted = true;
  double _fxFadeAlpha = 0;
  double _fxShakeIntensity = 0;
  double _fxShakeDuration = 0;
  rt::Ref<rt::Function> _fxShakeComplete;
  GxAxes _fxShakeAxes = GxAxes::XY;
  rt::Ref<GxPoint> _point;
  rt::Value _filters;  // an array of kit filters, or null
  rt::Ref<platform::BitmapData> _fill;    // blit mode only: null
  rt::Ref<platform::Bitmap> _flashBitmap;  // blit mode only: null
  rt::Ref<platform::Sprite> _scrollRect;

  // ---- Draw stack --------------------------------------------------------
  rt::Ref<GxRect> _bounds;
  rt::Ref<GxMatrix> _helperMatrix;
  rt::Ref<platform::Point> _helperPoint;
  // This frame's items: the tail of the drawing order, its head, and the
  // newest quads item. Non-owning.
  GxDrawBaseItem* _currentDrawItem = nullptr;
  GxDrawBaseItem* _headOfDrawStack = nullptr;
  GxDrawQuadsItem* _headTiles = nullptr;

  // ---- Following and geometry ----------------------------------------------
  void updateFollow();
  void calcOffsetX();
  void calcOffsetY();
  void updateFlashOffset();
  void updateFlashSpritePosition();
  void updateScrollRect();
  void updateInternalSpritePositions();
  void updateBlitMatrix();
  void checkResize() {}

  // ---- Effects -----------------------------------------------------------
  void updateFlash(double elapsed);
  void updateFade(double elapsed);
  void completeFade();
  void updateShake(double elapsed);

  // ---- Draw stack (GxCameraDrawStack.cpp) ------------------------------------
  // The quads item to add to: the newest one while the last queued item is a
  // quads item of identical state, else a fresh one linked at the end.
  GxDrawQuadsItem* startQuadBatch(GxGraphic* graphic, bool colored, bool hasColorOffsets = false,
                                  Blend blend = std::nullopt, bool smooth = false,
                                  const rt::Ref<GxGraphicsShader>& shader = nullptr);
  // Whether a quad of that state continues the newest item: only the very
  // last queued item may continue, so the drawing order stays the queueing
  // order.
  bool continuesBatch(const GxGraphic* graphic, bool colored, bool hasColorOffsets, const Blend& blend, bool smooth,
                      const rt::Ref<GxGraphicsShader>& shader) const {
    return _currentDrawItem && _currentDrawItem->type == GxDrawItemType::TILES && _headTiles &&
           _headTiles->graphics.get() == graphic && _headTiles->colored == colored &&
           _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == GxDrawBaseItem::blendToInt(blend) &&
           _headTiles->blend == blend && _headTiles->antialiasing == smooth && _headTiles->shader == shader;
  }
  // The draw stack's links by name.
  rt::Ref<GxDrawBaseItem> get__currentDrawItem() const;
  rt::Ref<GxDrawBaseItem> get__headOfDrawStack() const;
  rt::Ref<GxDrawBaseItem> get__headTiles() const;
  // Written by name: the item is kept alive for the run, as queued items are.
  GxDrawBaseItem* set__currentDrawItem(GxDrawBaseItem* item);
  GxDrawBaseItem* set__headOfDrawStack(GxDrawBaseItem* item);
  GxDrawQuadsItem* set__headTiles(GxDrawQuadsItem* item);
  // The draw stack's members by name (called by the class description).
  static void describeDrawStack(rt::ClassBuilder<GxCamera>& c);

  // GxG.scaleMode.scale, (1, 1) without a scale mode.
  static double scaleModeX();
  static double scaleModeY();
  void dispatchResized();
};

}  // namespace gx
