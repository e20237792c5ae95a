/*
 * Keeps a camera's viewport, zoom and tint in step with its small display tree. The derived values
 * come from the size, the scale, initialZoom and the scale mode's factors, so a setter that
 * changes one of these reruns the helpers that read it. A new zoom passes through setScale, which
 * refreshes the view offsets, the clip rectangle and the canvas before it announces the resize.
 * The flash sprite's offset is computed apart from its position, and the offset has to come first.
 * The class description at the end exposes members by name.
 */
#include "engine/render/GxCamera.h"

#include <algorithm>

#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/util/GxSignal.h"
#include "platform/display/Bitmap.h"

namespace gx {

rt::Ref<rt::Array> GxCamera::_defaultCameras;
double GxCamera::defaultZoom = 1.0;

rt::Ref<rt::Array> GxCamera::set_defaultCameras(rt::Ref<rt::Array> list) {
  // The list is moved from here, so the return has to read the static member and not the
  // parameter.
  _defaultCameras = std::move(list);
  return _defaultCameras;
}

// Gives 1 when there is no scale mode or it has no scale yet, so the geometry can be computed
// before either exists.
double GxCamera::scaleModeX() {
  return GxG::scaleMode && GxG::scaleMode->scale ? GxG::scaleMode->scale->x : 1.0;
}

double GxCamera::scaleModeY() {
  return GxG::scaleMode && GxG::scaleMode->scale ? GxG::scaleMode->scale->y : 1.0;
}

// Without a cameras front end, or without its signal, the change is simply not announced.
void GxCamera::dispatchResized() {
  if (GxG::cameras && GxG::cameras->cameraResized) GxG::cameras->cameraResized->dispatch1(rt::toValue(rt::Ref<GxCamera>(this)));
}

// Builds the points and sprites first, because the setters below write to them, and computes the
// final geometry last, once the size and the zoom are both known.
void GxCamera::construct(int32_t X, int32_t Y, int32_t Width, int32_t Height, double Zoom) {
  GxBasic::construct();
  targetOffset = GxPoint::get();
  // The same value as the upper bound in set_followLerp: 1 at 60 frames per second, 0.5 at 120,
  // and 0.5 when the frame rate is not positive.
  followLerp = GxG::updateFramerate > 0 ? 60.0 / GxG::updateFramerate : 0.5;
  scroll = GxPoint::get();
  flashSprite = rt::New<platform::Sprite>();
  followLead = GxPoint::get();
  _flashPoint = rt::New<platform::Point>();
  _flashOffset = GxPoint::get();
  _scrollTarget = GxPoint::get();
  _point = GxPoint::get();
  _scrollRect = rt::New<platform::Sprite>();
  _bounds = GxRect::get();
  _helperMatrix = rt::New<GxMatrix>();
  _helperPoint = rt::New<platform::Point>();
  _blitMatrix = rt::New<GxMatrix>();

  set_x(X);
  set_y(Y);
  // A size of 0 or less takes the game's size. The view offsets computed by these two setters are
  // provisional, since scaleX and scaleY are still 0 and initialZoom still has its default;
  // setScale below replaces them.
  set_width(Width > 0 ? Width : GxG::width);
  set_height(Height > 0 ? Height : GxG::height);

  // Made after the size setters because it copies the final width and height.
  _flashRect = rt::New<platform::Rectangle>(0, 0, width, height);
  flashSprite->addChild(_scrollRect);
  // updateScrollRect returns early while there is no rectangle, so this has to be in place before
  // setScale.
  _scrollRect->scrollRect = rt::New<platform::Rectangle>();

  pixelPerfectRender = GxG::renderBlit;

  canvas = rt::New<platform::Sprite>();
  _scrollRect->addChild(canvas);

  // Needs the canvas, which carries the tint.
  set_color(GxColor::WHITE);

  // initialZoom has to be set before setScale, whose helpers measure against it. Both start equal,
  // so the view offsets come out as 0 and the view covers the whole width and height.
  initialZoom = Zoom == 0 ? defaultZoom : Zoom;
  zoom = initialZoom;
  setScale(zoom, zoom);

  updateScrollRect();
  // setScale does not touch the flash offset, and the one computed by the size setters used the
  // default initialZoom. The offset goes before the position that adds it.
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();

  bgColor = GxG::cameras ? GxG::cameras->get_bgColor() : GxColor(GxColor::BLACK);
}

// ---- Geometry ---------------------------------------------------------------

void GxCamera::calcOffsetX() {
  // The part of the width hidden on each side by zooming past initialZoom. With width 640,
  // initialZoom 1 and scaleX 2, the offset is 0.5 * 640 * 1 / 2 = 160, the right edge 480 and the
  // visible width 320. Zooming out to 0.5 gives an offset of -320 and a visible width of 1280.
  viewOffsetX = 0.5 * width * (scaleX - initialZoom) / scaleX;
  viewOffsetWidth = width - viewOffsetX;
  viewWidth = width - 2 * viewOffsetX;
}

void GxCamera::calcOffsetY() {
  viewOffsetY = 0.5 * height * (scaleY - initialZoom) / scaleY;
  viewOffsetHeight = height - viewOffsetY;
  viewHeight = height - 2 * viewOffsetY;
}

// Half the viewport in display units: width 640 at a scale mode factor of 1.5 and initialZoom 1
// gives 480. The sprite itself moves only at the next updateFlashSpritePosition, which update also
// calls.
void GxCamera::updateFlashOffset() {
  if (!_flashOffset) return;
  _flashOffset->set(width * 0.5 * scaleModeX() * initialZoom, height * 0.5 * scaleModeY() * initialZoom);
}

// Adds the half size to the scaled top-left corner, so the sprite's origin lies at the viewport's
// centre. The camera's x and y are scaled by the scale mode but not by the zoom.
void GxCamera::updateFlashSpritePosition() {
  if (!flashSprite) return;
  flashSprite->x = x * scaleModeX() + (_flashOffset ? _flashOffset->x : 0.0);
  flashSprite->y = y * scaleModeY() + (_flashOffset ? _flashOffset->y : 0.0);
}

// The clip size follows initialZoom and not the current scale, so zooming changes what is seen but
// not the viewport's size. Shifting by minus half the size centres the rectangle on the flash
// sprite's origin.
void GxCamera::updateScrollRect() {
  if (!_scrollRect || !_scrollRect->scrollRect) return;
  platform::Rectangle& r = *_scrollRect->scrollRect;
  r.x = 0;
  r.y = 0;
  r.width = width * initialZoom * scaleModeX();
  r.height = height * initialZoom * scaleModeY();
  _scrollRect->x = -0.5 * r.width;
  _scrollRect->y = -0.5 * r.height;
}

// Shifts the enlarged canvas so that zooming keeps the middle in place. With width 640,
// initialZoom 1, scaleX 2 and a scale mode factor of 1, the canvas spans 1280 and starts at -320,
// leaving 320 cut off on either side.
void GxCamera::updateInternalSpritePositions() {
  if (!canvas) return;
  canvas->x = -0.5 * width * (scaleX - initialZoom) * scaleModeX();
  canvas->y = -0.5 * height * (scaleY - initialZoom) * scaleModeY();
  canvas->scaleX = totalScaleX;
  canvas->scaleY = totalScaleY;
}

// The scales and their totals are stored first because the helpers read them, and the signal goes
// last so that listeners see finished geometry. The zoom member is left as it is.
void GxCamera::setScale(double X, double Y) {
  scaleX = X;
  scaleY = Y;
  totalScaleX = X * scaleModeX();
  totalScaleY = Y * scaleModeY();
  calcOffsetX();
  calcOffsetY();
  updateScrollRect();
  updateInternalSpritePositions();
  dispatchResized();
}

// A zoom of 0 stands for defaultZoom, not for the zoom this camera began with. initialZoom stays
// unchanged, so it remains the reference for the offsets.
double GxCamera::set_zoom(double Zoom) {
  zoom = Zoom == 0 ? defaultZoom : Zoom;
  setScale(zoom, zoom);
  return zoom;
}

// An unchanged, zero or negative width is ignored and sends no signal, yet the argument is still
// returned; read width for the value in force.
int32_t GxCamera::set_width(int32_t v) {
  if (v != width && v > 0) {
    width = v;
    calcOffsetX();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
  }
  return v;
}

int32_t GxCamera::set_height(int32_t v) {
  if (v != height && v > 0) {
    height = v;
    calcOffsetY();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
  }
  return v;
}

void GxCamera::setSize(int32_t Width, int32_t Height) {
  set_width(Width);
  set_height(Height);
}

void GxCamera::setPosition(double X, double Y) {
  set_x(X);
  set_y(Y);
}

// For a changed scale mode: passing the present scales again recomputes the totals with the new
// factors. The flash offset is refreshed separately because setScale leaves it out.
void GxCamera::onResize() {
  updateFlashOffset();
  setScale(scaleX, scaleY);
}

double GxCamera::set_x(double v) {
  x = v;
  updateFlashSpritePosition();
  return v;
}

double GxCamera::set_y(double v) {
  y = v;
  updateFlashSpritePosition();
  return v;
}

// Stores the clamped value but returns the argument: 1.5 sets alpha to 1 and gives back 1.5.
double GxCamera::set_alpha(double Alpha) {
  alpha = std::clamp(Alpha, 0.0, 1.0);
  if (canvas) canvas->set_alpha(alpha);
  return Alpha;
}

double GxCamera::set_angle(double Angle) {
  angle = Angle;
  if (flashSprite) flashSprite->rotation = Angle;
  return Angle;
}

GxColor GxCamera::set_color(GxColor Color) {
  color = Color;
  if (canvas) {
    // An existing transform is reused, so its alpha multiplier and its offsets survive a change of
    // tint.
    rt::Ref<platform::ColorTransform> t = canvas->colorTransform ? canvas->colorTransform : rt::New<platform::ColorTransform>();
    const uint32_t c = Color.pixel();
    // Each colour byte becomes a factor from 0 to 1, for example 0x80 gives 128 / 255, about 0.5.
    // The alpha byte is not used.
    t->redMultiplier = ((c >> 16) & 0xFF) / 255.0;
    t->greenMultiplier = ((c >> 8) & 0xFF) / 255.0;
    t->blueMultiplier = (c & 0xFF) / 255.0;
    canvas->colorTransform = t;
  }
  return Color;
}

bool GxCamera::set_antialiasing(bool v) {
  antialiasing = v;
  return v;
}

// Clamps to the bound for the present frame rate and returns the clamped value: at 120 frames per
// second a request of 1 gives 0.5. A later change of frame rate does not clamp it again.
double GxCamera::set_followLerp(double v) {
  const double bound = GxG::updateFramerate > 0 ? 60.0 / GxG::updateFramerate : 0.5;
  followLerp = std::clamp(v, 0.0, bound);
  return followLerp;
}

bool GxCamera::set_visible(bool v) {
  // The flash sprite is the root of the camera's display tree, so hiding it hides the canvas too.
  if (flashSprite) flashSprite->visible = v;
  return GxBasic::set_visible(v);
}

void GxCamera::setFilters(rt::Value filters) { _filters = std::move(filters); }

// ---- Life cycle ---------------------------------------------------------------

void GxCamera::update(double) { updateFlashSpritePosition(); }

void GxCamera::destroy() {
  // The queued items belong to the class-wide store, so they go back to the shared free lists
  // here, where other cameras can take them again.
  if (_headOfDrawStack) clearDrawStack();
  GxBasic::destroy();
}

GX_DEFINE_CLASS(GxCamera, "gx.GxCamera") {
  using C = GxCamera;
  // A field listed with a setter runs it when written by name; one without, such as scaleX, is
  // bound to the plain member, so the geometry is not recomputed. Defaults are repeated in this
  // list because member pointers carry none. All zeros for the constructor mean the game's size
  // and defaultZoom.
  c.field("x", &C::x, &C::set_x)
      .field("y", &C::y, &C::set_y)
      .field("scaleX", &C::scaleX)
      .field("scaleY", &C::scaleY)
      .field("totalScaleX", &C::totalScaleX)
      .field("totalScaleY", &C::totalScaleY)
      .field("target", &C::target)
      .field("targetOffset", &C::targetOffset)
      .field("followLerp", &C::followLerp, &C::set_followLerp)
      .field("deadzone", &C::deadzone)
      .field("minScrollX", &C::minScrollX)
      .field("maxScrollX", &C::maxScrollX)
      .field("minScrollY", &C::minScrollY)
      .field("maxScrollY", &C::maxScrollY)
      .field("scroll", &C::scroll)
      .field("buffer", &C::buffer)
      .field("bgColor", &C::bgColor)
      .field("screen", &C::screen)
      .field("useBgAlphaBlending", &C::useBgAlphaBlending)
      .field("flashSprite", &C::flashSprite)
      .field("pixelPerfectRender", &C::pixelPerfectRender)
      .field("width", &C::width, &C::set_width)
      .field("height", &C::height, &C::set_height)
      .field("zoom", &C::zoom, &C::set_zoom)
      .field("viewOffsetX", &C::viewOffsetX)
      .field("viewOffsetY", &C::viewOffsetY)
      .field("viewOffsetWidth", &C::viewOffsetWidth)
      .field("viewOffsetHeight", &C::viewOffsetHeight)
      .field("viewWidth", &C::viewWidth)
      .field("viewHeight", &C::viewHeight)
      .field("_blitMatrix", &C::_blitMatrix)
      .field("_useBlitMatrix", &C::_useBlitMatrix)
      .field("alpha", &C::alpha, &C::set_alpha)
      .field("angle", &C::angle, &C::set_angle)
      .field("color", &C::color, &C::set_color)
      .field("antialiasing", &C::antialiasing, &C::set_antialiasing)
      .field("followLead", &C::followLead)
      .field("filtersEnabled", &C::filtersEnabled)
      .field("_flashRect", &C::_flashRect)
      .field("_flashPoint", &C::_flashPoint)
      .field("_flashOffset", &C::_flashOffset)
      .field("_fxFlashColor", &C::_fxFlashColor)
      .field("_fxFlashDuration", &C::_fxFlashDuration)
      .field("_fxFlashComplete", &C::_fxFlashComplete)
      .field("_fxFlashAlpha", &C::_fxFlashAlpha)
      .field("_fxFadeColor", &C::_fxFadeColor)
      .field("_lastTargetPosition", &C::_lastTargetPosition)
      .field("_scrollTarget", &C::_scrollTarget)
      .field("_fxFadeDuration", &C::_fxFadeDuration)
      .field("_fxFadeIn", &C::_fxFadeIn)
      .field("_fxFadeComplete", &C::_fxFadeComplete)
      .field("_fxFadeCompleted", &C::_fxFadeCompleted)
      .field("_fxFadeAlpha", &C::_fxFadeAlpha)
      .field("_fxShakeIntensity", &C::_fxShakeIntensity)
      .field("_fxShakeDuration", &C::_fxShakeDuration)
      .field("_fxShakeComplete", &C::_fxShakeComplete)
      .field("_fxShakeAxes", &C::_fxShakeAxes)
      .field("_point", &C::_point)
      .field("_filters", &C::_filters)
      .field("initialZoom", &C::initialZoom)
      .field("_fill", &C::_fill)
      .field("_flashBitmap", &C::_flashBitmap)
      .field("_scrollRect", &C::_scrollRect)
      .field("_bounds", &C::_bounds)
      .field("canvas", &C::canvas)
      .field("_helperMatrix", &C::_helperMatrix)
      .field("_helperPoint", &C::_helperPoint)
      .method("setScale", &C::setScale)
      .method("onResize", &C::onResize)
      .method("setSize", &C::setSize)
      .method("setPosition", &C::setPosition, {0, 0})
      .method("calcOffsetX", &C::calcOffsetX)
      .method("calcOffsetY", &C::calcOffsetY)
      .method("updateFlashOffset", &C::updateFlashOffset)
      .method("updateFlashSpritePosition", &C::updateFlashSpritePosition)
      .method("updateScrollRect", &C::updateScrollRect)
      .method("updateInternalSpritePositions", &C::updateInternalSpritePositions)
      .method("set_x", &C::set_x)
      .method("set_y", &C::set_y)
      .method("set_width", &C::set_width)
      .method("set_height", &C::set_height)
      .method("set_zoom", &C::set_zoom)
      .method("set_alpha", &C::set_alpha)
      .method("set_angle", &C::set_angle)
      .method("set_color", &C::set_color)
      .method("set_antialiasing", &C::set_antialiasing)
      .method("set_followLerp", &C::set_followLerp)
      .method("set_visible", &C::set_visible)
      .method("setFilters", &C::setFilters)
      .method("update", &C::update)
      .method("destroy", &C::destroy)
      .staticField("_defaultCameras", &C::_defaultCameras)
      .staticField("defaultCameras", &C::_defaultCameras, &C::set_defaultCameras)
      .staticMethod("get_defaultCameras", &C::get_defaultCameras)
      .staticMethod("set_defaultCameras", &C::set_defaultCameras)
      .staticField("defaultZoom", &C::defaultZoom)
      .constructor<int32_t, int32_t, int32_t, int32_t, double>({0, 0, 0, 0, 0});
  // The draw stack describes its own members, which keeps their accessors beside the code that
  // queues and renders.
  describeDrawStack(c);
}

}  // namespace gx
