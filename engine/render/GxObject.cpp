/*
 * Implements the engine's box-shaped object: its motion, overlap tests and placement on screen.
 * Each update stores the old position in last, lets an active path and then the motion step move
 * the object, and shifts the contact flags by one frame. Overlap tests walk groups member by
 * member, hand over to a tilemap when one is the other side, and otherwise compare two boxes in
 * world or screen space. Screen queries write their result to the shared scratch point _point,
 * which therefore holds a value only until the next such query.
 */
#include "engine/render/GxObject.h"

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxVelocity.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxPath.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Numbers.h"

namespace gx {

bool GxObject::defaultPixelPerfectPosition = false;
double GxObject::SEPARATE_BIAS = 4;
rt::Ref<GxRect> GxObject::_firstSeparateGxRect;
rt::Ref<GxRect> GxObject::_secondSeparateGxRect;

namespace {
// A null camera means the engine's current one, which must exist by then. The reference returned
// owns nothing.
GxCamera& cameraOr(GxCamera* camera) { return camera ? *camera : *GxG::camera; }
GxCamera& cameraOr(const rt::Ref<GxCamera>& camera) { return cameraOr(camera.get()); }
}  // namespace

// Runs in three stages: plain field values, then position and size through the setters, then
// initVars. An overriding setter is therefore called before initVars has set up last, scrollFactor
// and the motion points.
void GxObject::construct(double x0, double y0, double w, double h) {
  _rectToMake = true;
  _point.useOwn();
  health = 1;
  mass = 1;
  maxAngular = 10000;
  path = nullptr;
  collisonXDrag = true;
  allowCollisions = ANY;
  touching = wasTouching = NONE;
  elasticity = angularVelocity = angularAcceleration = angularDrag = 0;
  moves = true;
  immovable = false;
  angle = 0;
  // Holds only while the setters below run; initVars then replaces it with the class-wide default.
  pixelPerfectPosition = true;
  x = y = 0;
  GxBasic::construct();
  set_x(x0);
  set_y(y0);
  set_width(w);
  set_height(h);
  initVars();
}

void GxObject::initVars() {
  gxType = KIND_OBJECT;
  // Starts at the position construct has just set, so an object made at (100, 50) does not seem to
  // have moved there from the origin in its first frame.
  last.useOwn(x, y);
  scrollFactor.useOwn(1, 1);
  pixelPerfectPosition = defaultPixelPerfectPosition;
  initMotionVars();
}

void GxObject::initMotionVars() {
  velocity.useOwn();
  acceleration.useOwn();
  drag.useOwn();
  maxVelocity.useOwn(10000, 10000);
}

// The position is saved before anything can move the object, so the difference between x, y and
// last is this frame's movement. Contacts recorded since the previous update become wasTouching,
// and touching starts empty for the collisions that follow.
void GxObject::update(double elapsed) {
  last->set(x, y);
  if (path && path->active) path->update(elapsed);
  if (moves) updateMotion(elapsed);
  wasTouching = touching;
  touching = NONE;
}

void GxObject::updateMotion(double elapsed) {
  // Every write through its setter: a subclass sees each change.
  struct Setters {
    void angle(GxObject& o, double v) const { o.set_angle(v); }
    void x(GxObject& o, double v) const { o.set_x(v); }
    void y(GxObject& o, double v) const { o.set_y(v); }
    void pointX(GxPoint& p, double v) const { p.set_x(v); }
    void pointY(GxPoint& p, double v) const { p.set_y(v); }
  };
  // The motion arithmetic is in stepMotion; this method only supplies the functions it writes
  // through.
  stepMotion(elapsed, Setters{});
}

void GxObject::draw() {}

// Afterwards the points are null, and update, reset and the screen queries, which use them
// unchecked, can no longer run on this object.
void GxObject::destroy() {
  GxBasic::destroy();
  // A point given in place of a helper goes back to its pool (the helpers
  // themselves are never pooled).
  for (rt::InteriorRef<GxPoint>* p : {&velocity, &acceleration, &drag, &maxVelocity, &scrollFactor, &last, &_point}) {
    // The point is put back first, since clearing the reference gives up the only handle this
    // object has on it.
    if (*p) (*p)->put();
    *p = nullptr;
  }
  // Without this, a later boundingRect call would take a fresh rectangle from the pool for a
  // destroyed object. It returns null instead.
  _rectToMake = false;
  if (_rect) _rect->put();
  _rect = nullptr;
}

// Takes the rectangle from the pool on first need, so objects that never ask for their bounds hold
// none.
GxRect* GxObject::boundingRect() {
  if (_rectToMake) {
    _rectToMake = false;
    _rect = GxRect::get();
  }
  return _rect.get();
}

// Clearing the flag makes the given value final, null included; otherwise the next boundingRect
// call would replace it.
rt::Ref<GxRect> GxObject::set__rect(rt::Ref<GxRect> value) {
  _rectToMake = false;
  return _rect = std::move(value);
}

// The group must really be a GxGroup, as the cast is unchecked. The walk stops at the first hit,
// skips null members and gives false for an empty group. Length is read again on each round and
// the member is held by a reference, so a test may change the group while it is being walked.
template <class F>
bool GxObject::anyMember(GxBasic& group, F&& test) {
  GxGroup& g = static_cast<GxGroup&>(group);
  for (int32_t i = 0; i < g.length; ++i) {
    rt::Ref<GxBasic> member(g.memberAt(i));
    if (member && test(member)) return true;
  }
  return false;
}

// Rounding comes before scrolling and affects only the object's position. With x 100.6, scroll 30
// and factor 0.5 the result is 100 - 15 = 85; with scroll 31 it is 84.5, so a rounded object can
// still land on a fraction.
void GxObject::screenPositionOf(double px, double py, GxPoint& p, const GxCamera& camera) const {
  p.set(px, py);
  if (pixelPerfectPosition) p.floor();
  p.set_x(p.x - camera.scroll->x * scrollFactor->x);
  p.set_y(p.y - camera.scroll->y * scrollFactor->y);
}

// Tests this object as if it stood at (ax, ay), without moving it. World and screen answers differ
// when scroll factors do: with scroll 100, an object at x 150 with factor 1 and one at x 50 with
// factor 0 both appear at 50.
bool GxObject::overlapsObjectAt(double ax, double ay, GxObject& o, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!inScreenSpace) return boxesOverlap(ax, ay, get_width(), get_height(), o.x, o.y, o.get_width(), o.get_height());
  GxCamera& c = cameraOr(camera);
  // The other object's position goes into a pooled point because _point is about to receive this
  // one's; the two stay apart even when o is this object.
  rt::Ref<GxPoint> p = o.getScreenPosition(GxPoint::get(), rt::Ref<GxCamera>(&c));
  screenPositionOf(ax, ay, *_point, c);
  bool result =
      boxesOverlap(_point->x, _point->y, get_width(), get_height(), p->x, p->y, o.get_width(), o.get_height());
  p->put();
  return result;
}

bool GxObject::overlaps(const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  // Members go through overlapsCallback, which calls overlaps again, so nested groups are unfolded
  // to any depth.
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup))
    return anyMember(*group, [&](const rt::Ref<GxBasic>& m) { return overlapsCallback(m, 0, 0, inScreenSpace, camera); });
  GxObject* o = dynamic_cast<GxObject*>(objectOrGroup.get());
  if (!o) return false;
  // The map does the test with the roles swapped. The box comparison below would count its whole
  // rectangle as a hit.
  if (o->gxType == KIND_TILEMAP) return o->overlaps(rt::Ref<GxBasic>(this), inScreenSpace, camera);
  return overlapsObjectAt(x, y, *o, inScreenSpace, camera);
}

// Same order of cases as overlaps, with (x0, y0) in place of the object's position.
bool GxObject::overlapsAt(double x0, double y0, const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace,
                          rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup))
    return anyMember(*group,
                     [&](const rt::Ref<GxBasic>& m) { return overlapsAtCallback(m, x0, y0, inScreenSpace, camera); });
  GxObject* o = dynamic_cast<GxObject*>(objectOrGroup.get());
  if (!o) return false;
  // The map tests against this object's real position, so the shift is applied to the map in the
  // opposite direction. An object at x 10 tested at 30 against a map at 100 moves the map to 100 -
  // (30 - 10) = 80, and the distance stays 70 either way.
  if (o->gxType == KIND_TILEMAP)
    return o->overlapsAt(o->x - (x0 - x), o->y - (y0 - y), rt::Ref<GxBasic>(this), inScreenSpace, camera);
  return overlapsObjectAt(x0, y0, *o, inScreenSpace, camera);
}

// The left and top edges belong to the box, the right and bottom ones do not: x 10 with width 5 is
// hit from 10 up to, but not at, 15.
bool GxObject::overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  // The stored size, not the getters: a hit test must not make a text
  // sprite lay its text out again.
  if (!inScreenSpace) return point->x >= x && point->x < x + width && point->y >= y && point->y < y + height;
  GxCamera& c = cameraOr(camera);
  // The point scrolls fully with the camera, while the object below follows its own scrollFactor.
  double px = point->x - c.scroll->x, py = point->y - c.scroll->y;
  screenPositionOf(x, y, *_point, c);
  // The coordinates are already copied to px and py, so the point is not needed past this line.
  point->putWeak();
  return px >= _point->x && px < _point->x + width && py >= _point->y && py < _point->y + height;
}

// The two unnamed numbers are ignored; the test uses the object's current position.
bool GxObject::overlapsCallback(const rt::Ref<GxBasic>& objectOrGroup, double, double, bool inScreenSpace,
                                rt::Ref<GxCamera> camera) {
  return overlaps(objectOrGroup, inScreenSpace, std::move(camera));
}

bool GxObject::overlapsAtCallback(const rt::Ref<GxBasic>& objectOrGroup, double x0, double y0, bool inScreenSpace,
                                  rt::Ref<GxCamera> camera) {
  return overlapsAt(x0, y0, objectOrGroup, inScreenSpace, std::move(camera));
}

// Partly inside is enough, but touching an edge is not: with bounds starting at 0, a box at x -16
// and 16 wide is outside.
bool GxObject::inWorldBounds() {
  const GxRect& b = *GxG::worldBounds;
  return b.x < x + width && x < b.x + b.width && b.y < y + height && y < b.y + b.height;
}

// A null point is replaced by a pooled one, which is then the caller's to put back. A given point
// is overwritten and returned.
rt::Ref<GxPoint> GxObject::getScreenPosition(rt::Ref<GxPoint> point, const rt::Ref<GxCamera>& camera) {
  if (!point) point = GxPoint::get();
  screenPosition(*point, cameraOr(camera));
  return point;
}

// getScreenPosition fills its point through here, whereas isOnScreen, overlapsPoint and this
// object's side of overlapsObjectAt call screenPositionOf directly. A change to the screen
// position has to cover both routes.
void GxObject::screenPosition(GxPoint& point, GxCamera& camera) { screenPositionOf(x, y, point, camera); }

rt::Ref<GxPoint> GxObject::getPosition(rt::Ref<GxPoint> point) {
  if (!point) point = GxPoint::get();
  point->set(x, y);
  return point;
}

// The result is not rounded: x 10 with width 5 gives 12.5.
rt::Ref<GxPoint> GxObject::getMidpoint(rt::Ref<GxPoint> point) {
  if (!point) point = GxPoint::get();
  point->set(x + get_width() * 0.5, y + get_height() * 0.5);
  return point;
}

rt::Ref<GxRect> GxObject::getHitbox(rt::Ref<GxRect> rect) {
  if (!rect) rect = GxRect::get();
  rect->set(x, y, get_width(), get_height());
  return rect;
}

// Returns the object's own _rect, which the next call overwrites, so a caller that wants to keep
// the bounds must copy them. The camera must not be null, because transformRect is called on it
// directly.
rt::Ref<GxRect> GxObject::getBoundingBox(const rt::Ref<GxCamera>& camera) {
  getScreenPosition(_point, camera);
  boundingRect()->set(_point->x, _point->y, width, height);
  _rect = rt::Ref<GxRect>(camera->transformRect(_rect.get()));
  // Rounding comes last, after the camera's transform, which could bring fractions back.
  if (isPixelPerfectRender(camera.get())) _rect->floor();
  return _rect;
}

// The position is set before last, so the jump does not count as movement. Acceleration, angle and
// health are not touched here.
void GxObject::reset(double x0, double y0) {
  touching = wasTouching = NONE;
  setPosition(x0, y0);
  last->set(x, y);
  velocity->set(0, 0);
  revive();
}

// viewOffsetWidth and viewOffsetHeight serve as the right and bottom edges of the view, not as
// sizes. With a right edge of 640, an object at screen x 639 is visible and one at 640 is not.
bool GxObject::isOnScreen(GxCamera* camera) {
  GxCamera& c = cameraOr(camera);
  screenPositionOf(x, y, *_point, c);
  return _point->x + get_width() > c.viewOffsetX && _point->x < c.viewOffsetWidth &&
         _point->y + get_height() > c.viewOffsetY && _point->y < c.viewOffsetHeight;
}

bool GxObject::isPixelPerfectRender(GxCamera* camera) {
  // A value set on the object wins, an explicit false included; only an unset one falls back to
  // the camera.
  if (pixelPerfectRender) return *pixelPerfectRender;
  return cameraOr(camera).pixelPerfectRender;
}

// Reaching exactly zero kills, so the starting health of 1 lasts for one hurt(1). Negative damage
// adds health, and a further hit on an object at or below zero calls kill again.
void GxObject::hurt(double damage) {
  health = health - damage;
  if (health <= 0) kill();
}

// Centres in world coordinates and leaves the camera's scroll out. XY passes both tests, while X
// or Y alone skips the other axis. The result may be fractional: a game width of 640 and an object
// width of 15 give 320 - 7.5 = 312.5.
GxObject* GxObject::screenCenter(GxAxes axes) {
  if (axes != GxAxes::Y) set_x(GxG::width / 2.0 - get_width() / 2);
  if (axes != GxAxes::X) set_y(GxG::height / 2.0 - get_height() / 2);
  return this;
}

// x is set first, so an overriding set_x still sees the old y.
void GxObject::setPosition(double x0, double y0) {
  set_x(x0);
  set_y(y0);
}

void GxObject::setSize(double w, double h) {
  set_width(w);
  set_height(h);
}

// Prints the stored size rather than the getters' result, so a debug line sets off no new text
// layout.
std::string GxObject::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                       LabelValuePair::weak("w", width), LabelValuePair::weak("h", height),
                                       LabelValuePair::weak("visible", visible),
                                       LabelValuePair::weak("velocity", rt::toValue(velocity))});
}

double GxObject::set_x(double v) { return x = v; }
double GxObject::set_y(double v) { return y = v; }
// Sizes are stored without a range check.
double GxObject::set_width(double v) { return width = v; }
double GxObject::set_height(double v) { return height = v; }
double GxObject::get_width() const { return width; }
double GxObject::get_height() const { return height; }
// Overwrites the whole mask: an object that collided on one side only does so on all sides after
// solid is set to true. The field is written directly, without set_allowCollisions.
bool GxObject::set_solid(bool v) {
  allowCollisions = v ? ANY : NONE;
  return v;
}
double GxObject::set_angle(double v) { return angle = v; }
bool GxObject::set_moves(bool v) { return moves = v; }
bool GxObject::set_immovable(bool v) { return immovable = v; }
std::optional<bool> GxObject::set_pixelPerfectRender(std::optional<bool> v) { return pixelPerfectRender = v; }

// Keeps both directions of the link in step: the old path loses its object before the new one
// receives this object. Assigning the current path again changes nothing, and null detaches it.
rt::Ref<GxPath> GxObject::set_path(rt::Ref<GxPath> p) {
  if (p != path) {
    if (path) path->object = nullptr;
    if (p) p->object = this;
    path = p;
  }
  return p;
}

// Width and height are registered with their getters as well as their setters, since a subclass
// may work its size out on request; x and y have only a setter beside the field.
GX_DEFINE_CLASS(GxObject, "gx.GxObject") {
  c.field("x", &GxObject::x, &GxObject::set_x)
      .field("y", &GxObject::y, &GxObject::set_y)
      .field("width", &GxObject::width, &GxObject::get_width, &GxObject::set_width)
      .field("height", &GxObject::height, &GxObject::get_height, &GxObject::set_height)
      .field("pixelPerfectRender", &GxObject::pixelPerfectRender, &GxObject::set_pixelPerfectRender)
      .field("pixelPerfectPosition", &GxObject::pixelPerfectPosition)
      .field("angle", &GxObject::angle, &GxObject::set_angle)
      .field("moves", &GxObject::moves, &GxObject::set_moves)
      .field("immovable", &GxObject::immovable, &GxObject::set_immovable)
      .property("solid", &GxObject::get_solid, &GxObject::set_solid)
      .field("scrollFactor", &GxObject::scrollFactor)
      .field("velocity", &GxObject::velocity)
      .field("acceleration", &GxObject::acceleration)
      .field("drag", &GxObject::drag)
      .field("maxVelocity", &GxObject::maxVelocity)
      .field("last", &GxObject::last)
      .field("mass", &GxObject::mass)
      .field("elasticity", &GxObject::elasticity)
      .field("angularVelocity", &GxObject::angularVelocity)
      .field("angularAcceleration", &GxObject::angularAcceleration)
      .field("angularDrag", &GxObject::angularDrag)
      .field("maxAngular", &GxObject::maxAngular)
      .field("health", &GxObject::health)
      .field("touching", &GxObject::touching)
      .field("wasTouching", &GxObject::wasTouching)
      .field("allowCollisions", &GxObject::allowCollisions, &GxObject::set_allowCollisions)
      .field("collisonXDrag", &GxObject::collisonXDrag)
      .field("path", &GxObject::path, &GxObject::set_path)
      .field("_point", &GxObject::_point)
      .viewField("_rect", &GxObject::get__rect, &GxObject::set__rect)
      .method("initVars", &GxObject::initVars)
      .method("initMotionVars", &GxObject::initMotionVars)
      .method("update", &GxObject::update)
      .method("updateMotion", &GxObject::updateMotion)
      .method("draw", &GxObject::draw)
      .method("destroy", &GxObject::destroy)
      .method("overlaps", &GxObject::overlaps, {rt::Value(), false, rt::Value()})
      .method("overlapsAt", &GxObject::overlapsAt, {rt::Value(), rt::Value(), rt::Value(), false, rt::Value()})
      .method("overlapsPoint", &GxObject::overlapsPoint, {rt::Value(), false, rt::Value()})
      .method("overlapsCallback", &GxObject::overlapsCallback)
      .method("overlapsAtCallback", &GxObject::overlapsAtCallback)
      .method("inWorldBounds", &GxObject::inWorldBounds)
      .method("getScreenPosition", &GxObject::getScreenPosition)
      .method("getPosition", &GxObject::getPosition)
      .method("getMidpoint", &GxObject::getMidpoint)
      .method("getHitbox", &GxObject::getHitbox)
      .method("getBoundingBox", &GxObject::getBoundingBox)
      .method("reset", &GxObject::reset)
      .method("isOnScreen", &GxObject::isOnScreen)
      .method("isPixelPerfectRender", &GxObject::isPixelPerfectRender)
      .method("isTouching", &GxObject::isTouching)
      .method("justTouched", &GxObject::justTouched)
      .method("hurt", &GxObject::hurt)
      .methodFn("screenCenter",
                [](GxObject& o, rt::Args args) {
                  // A missing argument and an explicit null both mean centring on both axes.
                  GxAxes axes = args.size() > 0 && !args[0].isNull() ? rt::fromValue<GxAxes>(args[0]) : GxAxes::XY;
                  return rt::Value(rt::Ref<GxObject>(o.screenCenter(axes)));
                })
      .method("setPosition", &GxObject::setPosition, {0, 0})
      .method("setSize", &GxObject::setSize)
      .method("toString", &GxObject::toString)
      .method("set_x", &GxObject::set_x)
      .method("set_y", &GxObject::set_y)
      .method("set_width", &GxObject::set_width)
      .method("set_height", &GxObject::set_height)
      .method("get_width", &GxObject::get_width)
      .method("get_height", &GxObject::get_height)
      .method("get_solid", &GxObject::get_solid)
      .method("set_solid", &GxObject::set_solid)
      .method("set_angle", &GxObject::set_angle)
      .method("set_moves", &GxObject::set_moves)
      .method("set_immovable", &GxObject::set_immovable)
      .method("set_pixelPerfectRender", &GxObject::set_pixelPerfectRender)
      .method("set_allowCollisions", &GxObject::set_allowCollisions)
      .method("set_path", &GxObject::set_path)
      .staticField("LEFT", &GxObject::LEFT)
      .staticField("RIGHT", &GxObject::RIGHT)
      .staticField("UP", &GxObject::UP)
      .staticField("DOWN", &GxObject::DOWN)
      .staticField("NONE", &GxObject::NONE)
      .staticField("CEILING", &GxObject::CEILING)
      .staticField("FLOOR", &GxObject::FLOOR)
      .staticField("WALL", &GxObject::WALL)
      .staticField("ANY", &GxObject::ANY)
      .staticField("defaultPixelPerfectPosition", &GxObject::defaultPixelPerfectPosition)
      .staticField("SEPARATE_BIAS", &GxObject::SEPARATE_BIAS)
      .staticField("_firstSeparateGxRect", &GxObject::_firstSeparateGxRect)
      .staticField("_secondSeparateGxRect", &GxObject::_secondSeparateGxRect)
      .staticMethod("separate", &GxObject::separate)
      .staticMethod("separateX", &GxObject::separateX)
      .staticMethod("separateY", &GxObject::separateY)
      .staticMethod("updateTouchingFlags", &GxObject::updateTouchingFlags)
      .staticMethod("updateTouchingFlagsX", &GxObject::updateTouchingFlagsX)
      .staticMethod("updateTouchingFlagsY", &GxObject::updateTouchingFlagsY)
      .staticMethod("computeOverlapX", &GxObject::computeOverlapX, {rt::Value(), rt::Value(), true})
      .staticMethod("computeOverlapY", &GxObject::computeOverlapY, {rt::Value(), rt::Value(), true})
      .constructor<double, double, double, double>({0, 0, 0, 0});
}

}  // namespace gx
