#include "engine/render/GxSprite.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <typeinfo>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxColorTransformUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {
GxCamera& cameraOrDefault(GxCamera* camera) { return camera ? *camera : *GxG::camera; }
double clampUnit(double v) { return v > 1 ? 1 : (v < 0 ? 0 : v); }
int32_t channelOf(double multiplier) { return GxColor::boundChannel(rt::roundToInt(multiplier * 255)); }

// Asks for every line of the block's bytes [From, To), one instruction a
// line: the block starts anywhere in a line, so the span's last byte may lie
// one line further than its length alone says.
template <size_t From, size_t To>
void askLines(const void* block) {
  const char* p = static_cast<const char*>(block) + From;
  constexpr size_t lines = (To - From + 63) / 64;
#pragma GCC unroll 32
  for (size_t line = 0; line < lines; ++line) __builtin_prefetch(p + line * 64);
  __builtin_prefetch(p + (To - From) - 1);
}

// The name length a sprite's drawn copy keeps room for.
constexpr size_t kFrameNameRoom = 64;

// The camera a camera list entry names. An entry of the camera class itself
// is told by its type alone: the cast's walk of the class tree cost as much
// as the sprite's whole on-screen test, once per sprite per camera.
GxCamera* cameraOf(const rt::Value& entry) {
  rt::Object* o = entry.asObject();
  if (o && typeid(*o) == typeid(GxCamera)) return static_cast<GxCamera*>(o);
  return dynamic_cast<GxCamera*>(o);
}
}  // namespace

void GxSprite::construct(double x0, double y0, const rt::Value& source) {
  useFramePixels = false;
  antialiasing = false;
  dirty = true;
  frameWidth = frameHeight = numFrames = 0;
  bakedRotationAngle = 0;
  alpha = 1;
  facing = RIGHT;
  flipX = flipY = false;
  blend = std::nullopt;
  color = 0xFFFFFF;
  useColorTransform = false;
  _facingHorizontalMult = _facingVerticalMult = 1;
  _facingFlip = nullptr;
  _facingFlipToMake = true;
  _pixelScratchToMake = true;
  _sinAngle = 0;
  _cosAngle = 1;
  _angleChanged = true;
  GxObject::construct(x0, y0, 0, 0);
  set_useFramePixels(GxG::renderBlit);
  if (!source.isNull()) loadGraphic(source);
}

void GxSprite::initVars() {
  GxObject::initVars();
  offset.useOwn();
  origin.useOwn();
  scale.useOwn(1, 1);
  _halfSize.useOwn();
  _matrix.useOwn();
  colorTransform.useOwn();
  animation.useOwn(this);
}

// ---- Loading -------------------------------------------------------------------

rt::Ref<GxSprite> GxSprite::clone() {
  rt::Ref<GxSprite> copy = rt::New<GxSprite>();
  copy->loadGraphicFromSprite(rt::Ref<GxSprite>(this));
  return copy;
}

GxSprite* GxSprite::loadGraphicFromSprite(const rt::Ref<GxSprite>& sprite) {
  set_frames(sprite->frames);
  bakedRotationAngle = sprite->bakedRotationAngle;
  if (bakedRotationAngle > 0) {
    set_width(sprite->width);
    set_height(sprite->height);
    centerOffsets();
  }
  set_antialiasing(sprite->antialiasing);
  animation->copyFrom(sprite->animation);
  graphicLoaded();
  set_clipRect(sprite->clipRect);
  return this;
}

GxSprite* GxSprite::loadGraphic(const rt::Value& source, bool animated, int32_t fw, int32_t fh, bool unique,
                                Key key) {
  rt::Ref<GxGraphic> g = GxG::bitmap->add(source, unique, std::move(key));
  if (!g) return this;
  if (fw == 0) fw = animated ? std::min(g->width, g->height) : g->width;
  if (!animated) {
    set_frames(g->get_imageFrame());
    return this;
  }
  if (fh == 0) fh = std::min(g->height, fw);
  set_frames(tileFramesOf(g.get(), fw, fh));
  return this;
}

GxSprite* GxSprite::makeGraphic(int32_t w, int32_t h, GxColor c, bool unique, Key key) {
  rt::Ref<GxGraphic> g = GxG::bitmap->create(w, h, c, unique, std::move(key));
  if (g) set_frames(g->get_imageFrame());
  return this;
}

void GxSprite::graphicLoaded() {}

GxSprite* GxSprite::setFrames(const rt::Ref<GxFramesCollection>& collection, bool keepAnimations) {
  if (!keepAnimations || !animation) {
    set_frames(collection);
    return this;
  }
  rt::Ref<rt::StringMap> table = animation->_animations;
  int32_t index = animation->frameIndex;
  // The current animation is played again afterwards, where it was.
  std::optional<std::string> playing;
  int32_t frameNumber = 0;
  bool reversed = false;
  if (animation->_curAnim) {
    playing = animation->_curAnim->name;
    frameNumber = animation->_curAnim->curFrame;
    reversed = animation->_curAnim->reversed;
  }
  // Taken out, so that the new collection's set-up destroys none of them.
  animation->_animations = nullptr;
  set_frames(collection);
  if (frames && index >= 0 && size_t(index) < frames->frames.size()) set_frame(frames->frames[size_t(index)]);
  animation->_animations = table;
  if (playing) animation->play(playing, false, reversed, frameNumber);
  return this;
}

// ---- Size and placement ----------------------------------------------------------

void GxSprite::setGraphicSize(double w, double h) {
  if (w <= 0 && h <= 0) return;
  // Nothing loaded: a size of 0 would put infinities into the matrices.
  if (frameWidth == 0 || frameHeight == 0) return;
  scale->set(w / frameWidth, h / frameHeight);
  if (w <= 0) scale->set_x(scale->y);
  else if (h <= 0) scale->set_y(scale->x);
}

void GxSprite::updateHitbox() {
  set_width(std::fabs(scale->x) * frameWidth);
  set_height(std::fabs(scale->y) * frameHeight);
  offset->set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
  centerOrigin();
}

void GxSprite::centerOffsets(bool adjust) {
  offset->set((frameWidth - width) * 0.5, (frameHeight - height) * 0.5);
  if (adjust) {
    set_x(x + offset->x);
    set_y(y + offset->y);
  }
}

void GxSprite::centerOrigin() {
  if (origin) origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

rt::Ref<GxPoint> GxSprite::getGraphicMidpoint(rt::Ref<GxPoint> point) {
  if (!point) point = GxPoint::get();
  point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
  return point;
}

bool GxSprite::isOnScreen(GxCamera* camera) { return onScreen(cameraOrDefault(camera)); }

[[gnu::always_inline]] inline bool GxSprite::onScreen(const GxCamera& c) const {
  double minX = x - offset->x - c.scroll->x * scrollFactor->x;
  double minY = y - offset->y - c.scroll->y * scrollFactor->y;
  double bx = minX, by = minY, bw = frameWidth, bh = frameHeight;
  if (!((angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1)) {
    double radiusX = _halfSize->x, radiusY = _halfSize->y;
    if (origin->x != radiusX) radiusX = std::max(std::fabs(origin->x), std::fabs(frameWidth - origin->x));
    if (origin->y != radiusY) radiusY = std::max(std::fabs(origin->y), std::fabs(frameHeight - origin->y));
    radiusX *= std::fabs(scale->x);
    radiusY *= std::fabs(scale->y);
    double radius = std::max(radiusX, radiusY) * 1.41421356237;
    bx = minX + origin->x - radius;
    by = minY + origin->y - radius;
    bw = bh = 2 * radius;
  }
  return bx + bw > c.viewOffsetX && bx < c.viewOffsetWidth && by + bh > c.viewOffsetY && by < c.viewOffsetHeight;
}

void GxSprite::resetHelpers() {
  resetFrameSize();
  resetSizeFromFrame();
  if (_flashRect2) _flashRect2->setTo(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
  centerOrigin();
  if (GxG::renderBlit) {
    dirty = true;
    updateFramePixels();
  }
}

void GxSprite::resetFrame() { set_frame(frame); }

void GxSprite::resetFrameSize() {
  if (frame) {
    frameWidth = frameInt(frame->sourceSize->x);
    frameHeight = frameInt(frame->sourceSize->y);
  }
  if (_halfSize) _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
  resetSize();
  _helpersWidth = _halfSize ? frameWidth : -1;
  _helpersHeight = frameHeight;
}

void GxSprite::resetSize() {
  if (_flashRect) _flashRect->setTo(0, 0, frameWidth, frameHeight);
}

void GxSprite::resetSizeFromFrame() {
  set_width(frameWidth);
  set_height(frameHeight);
}

// ---- Drawing -----------------------------------------------------------------

void GxSprite::update(double elapsed) {
  // The current animation is a heap object of its own, read first by the
  // turn of the motion step: asked for now, it arrives during that step.
  if (animation && animation->_curAnim) __builtin_prefetch(animation->_curAnim.get());
  // A sprite of this very class with its own motion points and no path:
  // GxObject's update with each setter's store made in place (the class
  // overrides only the angle's, whose body runs as it is).
  if (typeid(*this) == typeid(GxSprite) && !path && ownMotionPoints()) {
    struct InPlace {
      void angle(GxObject& o, double v) const { static_cast<GxSprite&>(o).GxSprite::set_angle(v); }
      void x(GxObject& o, double v) const { o.x = v; }
      void y(GxObject& o, double v) const { o.y = v; }
      void pointX(GxPoint& p, double v) const { p.x = v; }
      void pointY(GxPoint& p, double v) const { p.y = v; }
    };
    GxPoint& l = last.own();
    l.x = x;
    l.y = y;
    if (moves) stepMotion(elapsed, InPlace{});
    wasTouching = touching;
    touching = NONE;
  } else {
    GxObject::update(elapsed);
  }
  updateAnimation(elapsed);
}

void GxSprite::updateAnimation(double elapsed) {
  if (animation) animation->update(elapsed);
}

void GxSprite::draw() {
  if (!_frame) checkEmptyFrame();
  // The placeholder itself may be missing.
  if (!_frame || alpha == 0 || _frame->type == GxFrameKind::EMPTY) return;
  // A sprite of this very class takes its own steps directly (a subclass may
  // change any of them, and goes through its table as before). Its tile-mode
  // calcFrame without frame pixels does nothing here: the frame is present.
  const bool plain = typeid(*this) == typeid(GxSprite);
  if (dirty && !(plain && GxG::renderTile && !useFramePixels)) calcFrame(useFramePixels);
  // The list get_cameras answers, read in place: this object or the group
  // being drawn holds it for the whole draw.
  const rt::Array* list = (_cameras ? _cameras : GxCamera::_defaultCameras).get();
  if (!list) return;
  // The cameras are held by the list, and a draw changes no list: no
  // reference is taken per sprite. A plain list of a plain sprite whose
  // screen point is its own: each camera in one pass.
  if (plain && GxG::renderTile && _point.isOwn() && !list->live()) {
    for (const rt::Value& entry : list->items) {
      GxCamera* camera = cameraOf(entry);
      if (camera && camera->visible && camera->exists) drawPlain(*camera);
    }
    return;
  }
  const auto drawOn = [this, plain](const std::vector<rt::Value>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      GxCamera* camera = cameraOf(items[i]);
      if (!camera || !camera->visible || !camera->exists) continue;
      if (plain) {
        if (!this->GxSprite::isOnScreen(camera)) continue;
        this->GxObject::screenPosition(*_point, *camera);
        _point->subtract(offset->x, offset->y);
        if (!GxG::renderTile && isSimpleRenderBlit(camera)) drawSimple(camera);
        else this->GxSprite::drawComplex(camera);
        continue;
      }
      if (!isOnScreen(camera)) continue;
      screenPosition(*_point, *camera);
      _point->subtract(offset->x, offset->y);
      if (isSimpleRender(camera)) drawSimple(camera);
      else drawComplex(camera);
    }
  };
  // A camera list read by name may be a live view (it walks a copy); a
  // plain one is walked in place, with no copy to make or free.
  if (!list->live()) {
    drawOn(list->items);
    return;
  }
  std::vector<rt::Value> scratch;
  drawOn(list->walk(scratch));
}

void GxSprite::drawPlain(GxCamera& camera) {
  // The turn's sine and cosine first, while nothing else is held.
  if (bakedRotationAngle <= 0) updateTrig();
  if (!onScreen(camera)) return;
  // GxObject's screenPosition, less the offset (the draw's step), then
  // drawComplex's own point step.
  double px = x, py = y;
  if (pixelPerfectPosition) {
    px = double(rt::floorToInt(px));
    py = double(rt::floorToInt(py));
  }
  px = px - camera.scroll->x * scrollFactor->x;
  py = py - camera.scroll->y * scrollFactor->y;
  px = px - offset->x;
  py = py - offset->y;
  const double ox = origin->x, oy = origin->y;
  DrawMatrix m = frameMatrix(ox, oy);
  px = px + ox;
  py = py + oy;
  GxPoint& p = _point.own();
  p.x = px;
  p.y = py;
  m.tx += px, m.ty += py;
  queueDraw(&camera, m);
}

void GxSprite::askAhead(Walk walk) const {
  // The offsets of the walks' fields: the class is no standard-layout one,
  // but it has no virtual base, so they are fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr size_t stepEnd = offsetof(GxSprite, maxVelocity) + sizeof(maxVelocity);
  constexpr size_t frameChange = offsetof(GxSprite, dirty);
  constexpr size_t frameChangeEnd = offsetof(GxSprite, _frameGraphic) + sizeof(_frameGraphic);
  constexpr size_t placeEnd = offsetof(GxSprite, pixelPerfectRender) + sizeof(pixelPerfectRender);
  constexpr size_t drawn = offsetof(GxSprite, scrollFactor);
  constexpr size_t drawnEnd = offsetof(GxSprite, animation) + sizeof(animation);
#pragma GCC diagnostic pop
  if (walk == Walk::UPDATE) {
    // The object's step, then the frame change: the fields from the flags
    // both walks read to the frame change's own.
    askLines<0, stepEnd>(this);
    askLines<frameChange, frameChangeEnd>(this);
    return;
  }
  // The flags, the position and the angle, then the draw's fields up to the
  // controller, whose current animation's flips it reads.
  askLines<0, placeEnd>(this);
  askLines<drawn, drawnEnd>(this);
}

void GxSprite::askThrough(Walk) const {
  const GxAnimation* anim = animation ? animation->_curAnim.get() : nullptr;
  if (!anim) return;
  askLines<0, sizeof(GxAnimation)>(anim);
}

void GxSprite::drawComplex(GxCamera* camera) {
  const double ox = origin->x, oy = origin->y;
  DrawMatrix m = frameMatrix(ox, oy);
  _point->add(ox, oy);
  m.tx += _point->x, m.ty += _point->y;
  queueDraw(camera, m);
}

[[gnu::always_inline]] inline GxSprite::DrawMatrix GxSprite::frameMatrix(double ox, double oy) {
  // The frame's matrix, then -origin, the scale and the turn, worked out in
  // locals: each step is the matrix operation it stands for, term for term
  // in the same order.
  const bool fx = checkFlipX(), fy = checkFlipY();
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  if (fx == _frame->flipX && fy == _frame->flipY) {
    if (const double* t = _frame->tileMatrixValues()) a = t[0], b = t[1], c = t[2], d = t[3], tx = t[4], ty = t[5];
  } else {
    GxMatrix& m = *_matrix;
    _frame->prepareMatrix(&m, GxFrameTurn::NONE, fx, fy);
    a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
  }
  const double sx = scale->x, sy = scale->y;
  tx += -ox, ty += -oy;
  a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy;
  if (bakedRotationAngle <= 0) {
    updateTrig();
    if (angle != 0) {
      const double cs = _cosAngle, sn = _sinAngle;
      const double a1 = a * cs - b * sn, b1 = a * sn + b * cs, c1 = c * cs - d * sn, d1 = c * sn + d * cs,
                   tx1 = tx * cs - ty * sn, ty1 = tx * sn + ty * cs;
      a = a1, b = b1, c = c1, d = d1, tx = tx1, ty = ty1;
    }
  }
  return {a, b, c, d, tx, ty};
}

[[gnu::always_inline]] inline void GxSprite::queueDraw(GxCamera* camera, DrawMatrix m) {
  if (isPixelPerfectRender(camera)) {
    m.tx = std::floor(m.tx);
    m.ty = std::floor(m.ty);
  }
  GxMatrix& matrix = *_matrix;
  matrix.setTo(m.a, m.b, m.c, m.d, m.tx, m.ty);
  camera->drawPixels(*_frame, framePixels.get(), matrix, colorTransform.get(), blend, antialiasing, shader);
}

void GxSprite::drawSimple(GxCamera* camera) {
  makePixelScratch();
  if (isPixelPerfectRender(camera)) _point->floor();
  _flashPoint->setTo(_point->x, _point->y);
  camera->copyPixels(rt::Ref<GxFrame>(_frame), framePixels, _flashRect, _flashPoint, colorTransform, blend,
                     antialiasing);
}

bool GxSprite::isSimpleRender(GxCamera* camera) {
  if (GxG::renderTile) return false;
  return isSimpleRenderBlit(camera);
}

bool GxSprite::isSimpleRenderBlit(GxCamera* camera) {
  bool result = (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
  return result && (camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false));
}

void GxSprite::checkEmptyFrame() {
  if (!_frame) loadGraphic(rt::Value(DEFAULT_GRAPHIC));
}

void GxSprite::updateTrig() {
  if (!_angleChanged) return;
  double radians = M_PI / 180 * angle;
  _sinAngle = std::sin(radians);
  _cosAngle = std::cos(radians);
  _angleChanged = false;
}

bool GxSprite::checkFlipX() const {
  bool flip = flipX != (_frame && _frame->flipX);
  if (animation && animation->_curAnim) flip = flip != animation->_curAnim->flipX;
  return flip;
}

bool GxSprite::checkFlipY() const {
  bool flip = flipY != (_frame && _frame->flipY);
  if (animation && animation->_curAnim) flip = flip != animation->_curAnim->flipY;
  return flip;
}

// ---- Colour ----------------------------------------------------------------------

void GxSprite::updateColorTransform() {
  if (!colorTransform) colorTransform = rt::New<platform::ColorTransform>();
  useColorTransform = alpha != 1 || int32_t(color) != 0xFFFFFF;
  if (useColorTransform)
    GxColorTransformUtil::setMultipliers(colorTransform, color.get_red() / 255.0, color.get_green() / 255.0,
                                         color.get_blue() / 255.0, alpha);
  else
    GxColorTransformUtil::setMultipliers(colorTransform, 1, 1, 1, 1);
  dirty = true;
}

void GxSprite::setColorTransform(double rm, double gm, double bm, double am, int32_t ro, int32_t go, int32_t bo,
                                 int32_t ao) {
  set_color(GxColor((channelOf(rm) << 16) | (channelOf(gm) << 8) | channelOf(bm)));
  set_alpha(am);
  if (!colorTransform) colorTransform = rt::New<platform::ColorTransform>();
  GxColorTransformUtil::setMultipliers(colorTransform, rm, gm, bm, am);
  GxColorTransformUtil::setOffsets(colorTransform, ro, go, bo, ao);
  useColorTransform = alpha != 1 || int32_t(color) != 0xFFFFFF || ro != 0 || go != 0 || bo != 0;
  dirty = true;
}

// ---- Frames, flips and pixels ---------------------------------------------------------

void GxSprite::setFacingFlip(int32_t direction, bool fx, bool fy) {
  if (!facingFlips()) _facingFlip = rt::New<rt::IntMap>();  // an empty instance has none
  rt::Ref<rt::Record> flips = rt::newRecord();
  flips->set("x", fx);
  flips->set("y", fy);
  _facingFlip->set(direction, rt::Value(flips));
}

GxFrame* GxSprite::showFrame(rt::Ref<GxFrame> value) { return showHeldFrame(value.get()); }

GxFrame* GxSprite::showOtherFrame(GxFrame* value) {
  if (GxFrame* f = value) {
    // The size helpers are refreshed only when the size changes.
    const bool sized = sizedFor(*f);
    frame = f;
    if (!sized) resetFrameSize();
  } else if (frames && !frames->frames.empty() && numFrames >= 1) {
    frame = frames->frames.front();
  } else {
    // Nothing to show: the drawn frame stays as it was, as the sprite's own.
    keepDrawnFrame();
    frame = nullptr;
    return nullptr;
  }
  dirty = true;
  if (GxG::renderTile && _frameGraphic) {
    _frameGraphic->destroy();
    _frameGraphic = nullptr;
  }
  refreshDrawnFrame();
  return frame.get();
}

void GxSprite::refreshDrawnFrame() {
  if (!clipRect) {
    // The shared frame itself: a change writes one pointer.
    _frame = frame.get();
    return;
  }
  // Never clip into the frame that is cut (a frame written as _frame by name).
  if (_frameCopy.get() == frame.get()) _frameCopy = nullptr;
  if (!_frameCopy && graphic) _frameCopy = graphic->takeSpareFrame();
  const bool made = !_frameCopy;
  _frameCopy = frame->clipTo(clipRect, _frameCopy);
  // A new copy gets room for a longer frame name: shown for another frame
  // (or taken as a spare by another sprite) it is renamed in place.
  if (made && _frameCopy && _frameCopy->name) _frameCopy->name->reserve(kFrameNameRoom);
  _frame = _frameCopy.get();
}

void GxSprite::keepDrawnFrame() {
  if (!_frame || _frame == _frameCopy.get()) return;
  // The drawn frame is the shown one: the sprite keeps a copy of it.
  rt::Ref<GxFrame> shown(_frame);
  _frameCopy = shown->copyTo(_frameCopy == shown ? nullptr : _frameCopy);
  _frame = _frameCopy.get();
}

void GxSprite::storeFrame(rt::Ref<GxFrame> value) {
  if (frame == value) return;
  keepDrawnFrame();
  frame = value;
}

void GxSprite::releaseFrameCopy() {
  rt::Ref<GxFrame> copy = std::move(_frameCopy);
  if (!copy) return;
  // Held by nothing else, a copy of this graphic's frame serves the next
  // sprite that clips one; else it is destroyed, as it always was.
  if (copy->refCount() == 1 && graphic && copy->parent == graphic.get()) graphic->keepSpareFrame(std::move(copy));
  else copy->destroy();
}

void GxSprite::makePixelScratch() {
  if (!_pixelScratchToMake) return;
  _pixelScratchToMake = false;
  _flashPoint = rt::New<platform::Point>();
  _flashRect = rt::New<platform::Rectangle>(0, 0, frameWidth, frameHeight);
  _flashRect2 = rt::New<platform::Rectangle>(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
  _flashPointZero = rt::New<platform::Point>();
}

rt::IntMap* GxSprite::facingFlips() {
  if (_facingFlipToMake) {
    _facingFlipToMake = false;
    _facingFlip = rt::New<rt::IntMap>();
  }
  return _facingFlip.get();
}

rt::Ref<rt::IntMap> GxSprite::set__facingFlip(rt::Ref<rt::IntMap> value) {
  _facingFlipToMake = false;
  return _facingFlip = std::move(value);
}

rt::Ref<GxFrame> GxSprite::set__frame(rt::Ref<GxFrame> value) {
  _frameCopy = value;
  _frame = value.get();
  return value;
}

int32_t GxSprite::set_facing(int32_t direction) {
  // The entry's record as by-name code left it (a missing flag is false).
  if (const rt::Value* entry = _facingFlip ? _facingFlip->find(direction) : nullptr) {
    rt::Ref<rt::Record> flips(entry->as<rt::Record>());
    set_flipX(flips && rt::fromValue<bool>(flips->get("x")));
    set_flipY(flips && rt::fromValue<bool>(flips->get("y")));
  }
  return facing = direction;
}

double GxSprite::set_alpha(double value) {
  if (value == alpha) return alpha;
  alpha = clampUnit(value);
  updateColorTransform();
  return alpha;
}

GxColor GxSprite::set_color(GxColor value) {
  if (value == color) return color;
  color = value;
  updateColorTransform();
  return color;
}

GxSprite::Blend GxSprite::set_blend(Blend value) { return blend = value; }

rt::Ref<GxGraphic> GxSprite::set_graphic(rt::Ref<GxGraphic> value) {
  rt::Ref<GxGraphic> old = graphic;
  if (value && value != old) value->set_useCount(value->get_useCount() + 1);
  if (old && old != value) old->set_useCount(old->get_useCount() - 1);
  graphic = value;
  return value;
}

rt::Ref<GxRect> GxSprite::set_clipRect(rt::Ref<GxRect> rect) {
  if (rect) rect->round();
  clipRect = rect;
  if (frames && animation) {
    int32_t i = animation->frameIndex;
    // A frame index of -1 (nothing shown yet) shows the first frame.
    set_frame(i >= 0 && size_t(i) < frames->frames.size() ? frames->frames[size_t(i)] : nullptr);
  }
  return rect;
}

rt::Ref<GxFramesCollection> GxSprite::set_frames(rt::Ref<GxFramesCollection> collection) {
  if (animation) animation->destroyAnimations();
  if (collection) {
    set_graphic(rt::Ref<GxGraphic>(collection->parent));
    frames = collection;
    set_frame(collection->frames.empty() ? nullptr : collection->frames.front());
    numFrames = collection->get_numFrames();
    resetHelpers();
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    graphicLoaded();
  } else {
    frames = nullptr;
    set_frame(nullptr);
    set_graphic(nullptr);
  }
  return collection;
}

bool GxSprite::set_flipX(bool value) {
  if (GxG::renderTile) _facingHorizontalMult = value ? -1 : 1;
  if (value != flipX) dirty = true;
  return flipX = value;
}

bool GxSprite::set_flipY(bool value) {
  if (GxG::renderTile) _facingVerticalMult = value ? -1 : 1;
  if (value != flipY) dirty = true;
  return flipY = value;
}

double GxSprite::set_angle(double value) {
  if (value == angle) return GxObject::set_angle(value);
  GxObject::set_angle(value);
  _angleChanged = true;
  if (animation) animation->angleChanged();
  return angle;
}

void GxSprite::destroy() {
  GxObject::destroy();
  if (animation) animation->destroy();
  animation = nullptr;
  for (rt::InteriorRef<GxPoint>* p : {&offset, &origin, &scale, &_halfSize}) {
    if (*p) (*p)->put();
    *p = nullptr;
  }
  framePixels = GxDestroyUtil::dispose(framePixels);
  _pixelScratchToMake = false;
  _flashPoint = nullptr;
  _flashRect = nullptr;
  _flashRect2 = nullptr;
  _flashPointZero = nullptr;
  _matrix = nullptr;
  colorTransform = nullptr;
  set_blend(std::nullopt);
  // Cleared first: with no frame left to show, the drawn one is not kept.
  _frame = nullptr;
  releaseFrameCopy();
  set_frames(nullptr);
  set_graphic(nullptr);
  if (_frameGraphic) _frameGraphic->destroy();
  _frameGraphic = nullptr;
  shader = nullptr;
}

}  // namespace gx

namespace gx {

GX_DEFINE_CLASS(GxSprite, "gx.GxSprite") {
  using S = GxSprite;
  const rt::Value no;
  c.field("animation", &S::animation)
      .field("framePixels", &S::framePixels)
      .field("useFramePixels", &S::useFramePixels, &S::set_useFramePixels)
      .field("antialiasing", &S::antialiasing, &S::set_antialiasing)
      .field("dirty", &S::dirty)
      .field("frame", &S::frame, &S::set_frame)
      .plainStore(&S::storeFrame)
      .field("frameWidth", &S::frameWidth)
      .field("frameHeight", &S::frameHeight)
      .field("numFrames", &S::numFrames)
      .field("frames", &S::frames, &S::set_frames)
      .field("graphic", &S::graphic, &S::set_graphic)
      .field("bakedRotationAngle", &S::bakedRotationAngle)
      .field("alpha", &S::alpha, &S::set_alpha)
      .field("facing", &S::facing, &S::set_facing)
      .field("flipX", &S::flipX, &S::set_flipX)
      .field("flipY", &S::flipY, &S::set_flipY)
      .field("origin", &S::origin)
      .field("offset", &S::offset)
      .field("scale", &S::scale)
      .field("blend", &S::blend, &S::set_blend)
      .field("color", &S::color, &S::set_color)
      .field("colorTransform", &S::colorTransform)
      .field("useColorTransform", &S::useColorTransform)
      .field("clipRect", &S::clipRect, &S::set_clipRect)
      .field("shader", &S::shader)
      .viewField("_frame", &S::get__frame, &S::set__frame)
      .field("_frameGraphic", &S::_frameGraphic)
      .field("_facingHorizontalMult", &S::_facingHorizontalMult)
      .field("_facingVerticalMult", &S::_facingVerticalMult)
      .viewField("_flashPoint", &S::getScratch<platform::Point, &S::_flashPoint>,
                 &S::setScratch<platform::Point, &S::_flashPoint>)
      .viewField("_flashRect", &S::getScratch<platform::Rectangle, &S::_flashRect>,
                 &S::setScratch<platform::Rectangle, &S::_flashRect>)
      .viewField("_flashRect2", &S::getScratch<platform::Rectangle, &S::_flashRect2>,
                 &S::setScratch<platform::Rectangle, &S::_flashRect2>)
      .viewField("_flashPointZero", &S::getScratch<platform::Point, &S::_flashPointZero>,
                 &S::setScratch<platform::Point, &S::_flashPointZero>)
      .field("_matrix", &S::_matrix)
      .field("_halfSize", &S::_halfSize)
      .field("_sinAngle", &S::_sinAngle)
      .field("_cosAngle", &S::_cosAngle)
      .field("_angleChanged", &S::_angleChanged)
      .viewField("_facingFlip", &S::get__facingFlip, &S::set__facingFlip)
      .property("pixels", &S::get_pixels, &S::set_pixels)
      .method("initVars", &S::initVars)
      .method("clone", &S::clone)
      .method("loadGraphicFromSprite", &S::loadGraphicFromSprite)
      .method("loadGraphic", &S::loadGraphic, {no, false, 0, 0, false, no})
      .method("loadRotatedGraphic", &S::loadRotatedGraphic, {no, 16, -1, false, false, no})
      .method("loadRotatedFrame", &S::loadRotatedFrame, {no, 16, false, false})
      .method("makeGraphic", &S::makeGraphic, {no, no, GxColor::WHITE, false, no})
      .method("graphicLoaded", &S::graphicLoaded)
      .method("setFrames", &S::setFrames, {no, true})
      .method("setGraphicSize", &S::setGraphicSize, {0, 0})
      .method("updateHitbox", &S::updateHitbox)
      .method("centerOffsets", &S::centerOffsets, {false})
      .method("centerOrigin", &S::centerOrigin)
      .method("getGraphicMidpoint", &S::getGraphicMidpoint)
      .method("isOnScreen", &S::isOnScreen)
      .method("resetHelpers", &S::resetHelpers)
      .method("resetFrame", &S::resetFrame)
      .method("resetFrameSize", &S::resetFrameSize)
      .method("resetSize", &S::resetSize)
      .method("resetSizeFromFrame", &S::resetSizeFromFrame)
      .method("update", &S::update)
      .method("updateAnimation", &S::updateAnimation)
      .method("draw", &S::draw)
      .method("drawComplex", &S::drawComplex)
      .method("drawSimple", &S::drawSimple)
      .method("isSimpleRender", &S::isSimpleRender)
      .method("isSimpleRenderBlit", &S::isSimpleRenderBlit)
      .method("stamp", &S::stamp, {no, 0, 0})
      .method("drawFrame", &S::drawFrame, {false})
      .method("calcFrame", &S::calcFrame, {false})
      .method("updateFramePixels", &S::updateFramePixels)
      .method("checkEmptyFrame", &S::checkEmptyFrame)
      .method("updateTrig", &S::updateTrig)
      .method("checkFlipX", &S::checkFlipX)
      .method("checkFlipY", &S::checkFlipY)
      .method("updateColorTransform", &S::updateColorTransform)
      .method("setColorTransform", &S::setColorTransform, {1, 1, 1, 1, 0, 0, 0, 0})
      .method("replaceColor", &S::replaceColor, {no, no, false})
      .method("pixelsOverlapPoint", &S::pixelsOverlapPoint, {no, 0xFF, no})
      .method("setFacingFlip", &S::setFacingFlip)
      .method("get_pixels", &S::get_pixels)
      .method("set_pixels", &S::set_pixels)
      .method("set_useFramePixels", &S::set_useFramePixels)
      .method("set_antialiasing", &S::set_antialiasing)
      .method("set_frame", &S::set_frame)
      .method("set_facing", &S::set_facing)
      .method("set_alpha", &S::set_alpha)
      .method("set_color", &S::set_color)
      .method("set_blend", &S::set_blend)
      .method("set_graphic", &S::set_graphic)
      .method("set_clipRect", &S::set_clipRect)
      .method("set_frames", &S::set_frames)
      .method("set_flipX", &S::set_flipX)
      .method("set_flipY", &S::set_flipY)
      .method("set_angle", &S::set_angle)
      .method("destroy", &S::destroy)
      .constructor<double, double, rt::Value>({0, 0, no});
}

}  // namespace gx
