/*
 * Lets a set of sprites be handled as one sprite: the members live in an inner group, and the
 * outer sprite's setters push changes on to them. Position and angle travel as differences, alpha
 * usually as a ratio, and flags, colour and blend as the new value itself. Where a setter compares
 * with the old value, the members must be told before the outer field is written. Offset, origin,
 * scale and scroll factor are callback points that push their coordinates when changed. Size and
 * hit tests are worked out from the members.
 */
#include "engine/render/GxTypedSpriteGroup.h"

#include <limits>

#include "engine/render/GxCamera.h"
#include "engine/util/GxDestroyUtil.h"

namespace gx {

namespace {
double clamp01(double v) { return v > 1 ? 1 : (v < 0 ? 0 : v); }
}  // namespace

void GxTypedSpriteGroup::construct(double x0, double y0, int32_t maxSize) {
  // Both flags are set ahead of the base construct, because position changes made there can reach
  // set_x and set_y, which read _skipTransformChildren.
  directAlpha = false;
  _skipTransformChildren = false;
  // Runs the group's initVars; moves before the inner group exists move nothing.
  GxSprite::construct(x0, y0);
  group = rt::New<Group>(maxSize);
}

void GxTypedSpriteGroup::initVars() {
  gxType = KIND_SPRITE_GROUP;
  // Each point passes its changes on to the members.
  auto callback = [this](rt::InteriorRef<GxPoint> GxSprite::*member) {
    // The callback keeps a plain pointer to this group, so the points must not fire once the group
    // is gone; destroy() drops them.
    return rt::fn([this, member](rt::Args a) {
      if (auto* p = rt::arg(a, 0).as<GxPoint>()) pushPoint(*p, member);
      return rt::Value();
    });
  };
  offset = rt::New<GxCallbackPoint>(callback(&GxSprite::offset));
  origin = rt::New<GxCallbackPoint>(callback(&GxSprite::origin));
  scale = rt::New<GxCallbackPoint>(callback(&GxSprite::scale));
  scrollFactor = rt::New<GxCallbackPoint>(callback(&GxSprite::scrollFactor));
  // Both points are set to 1 while the inner group is still null, so nothing is pushed. A sprite
  // that joins later gets the scroll factor from preAdd, but not the scale, offset or origin.
  scale->set(1, 1);
  scrollFactor->set(1, 1);
  initMotionVars();
  // Needs initMotionVars to have run, since the four motion points are dereferenced here without a
  // null check.
  for (GxPoint* p : {velocity.get(), acceleration.get(), drag.get(), maxVelocity.get()}) p->_inPool = false;
}

// ---- Members ------------------------------------------------------------------------------

void GxTypedSpriteGroup::preAdd(GxSprite& s) {
  // Until it joins, a sprite's position counts from the group's corner; afterwards it is absolute.
  // A sprite at x 10 added to a group at x 100 ends up at 110.
  s.set_x(s.x + x);
  s.set_y(s.y + y);
  // The alphas multiply: a sprite at 0.5 joining a group at 0.4 becomes 0.2.
  s.set_alpha(s.alpha * alpha);
  if (s.scrollFactor && scrollFactor) {
    s.scrollFactor->set_x(scrollFactor->x);
    s.scrollFactor->set_y(scrollFactor->y);
  }
  s.set_cameras(_cameras);
  // Has to follow the position change above, because clipRectTransform works from the member's
  // absolute place.
  if (clipRect) clipRectTransform(s, clipRect);
}

rt::Ref<GxSprite> GxTypedSpriteGroup::add(rt::Ref<GxSprite> sprite) {
  if (!sprite) return nullptr;
  preAdd(*sprite);
  // With no inner group, as after destroy(), the sprite is handed back already adjusted but is
  // stored nowhere.
  return group ? group->add(sprite) : sprite;
}

rt::Ref<GxSprite> GxTypedSpriteGroup::insert(int32_t position, rt::Ref<GxSprite> sprite) {
  if (!sprite) return nullptr;
  preAdd(*sprite);
  return group ? group->insert(position, sprite) : sprite;
}

rt::Ref<GxSprite> GxTypedSpriteGroup::remove(rt::Ref<GxSprite> sprite, bool splice) {
  if (!sprite) return nullptr;
  // Takes back the shift made by preAdd, so a member at x 110 in a group at x 100 leaves with x
  // 10. Alpha, scroll factor and clip rectangle stay as the group left them.
  sprite->set_x(sprite->x - x);
  sprite->set_y(sprite->y - y);
  sprite->set_cameras(nullptr);
  return group ? group->remove(sprite, splice) : nullptr;
}

rt::Value GxTypedSpriteGroup::get_members() {
  if (!group || !group->members) return rt::Value();
  // One view for both names, following whichever group is current.
  static const char tag = 0;
  return rt::liveArray<rt::Ref<GxBasic>>(*this, &tag, [](rt::Object& holder) -> std::vector<rt::Ref<GxBasic>>* {
    auto& self = static_cast<GxTypedSpriteGroup&>(holder);
    // Looked up through the holder each time, so a view kept after destroy() finds null instead of
    // a stale list.
    return self.group && self.group->members ? &*self.group->members : nullptr;
  });
}

rt::Value GxTypedSpriteGroup::set__sprites(const rt::Value& list) {
  if (!group || !group->members) return list;
  // Copied out before the assignment, because the list given may be the live view of the very
  // vector that is overwritten. The sprites go in as they are, without preAdd, so their positions
  // are taken as absolute.
  std::vector<rt::Ref<GxSprite>> sprites = rt::fromValue<std::vector<rt::Ref<GxSprite>>>(list);
  group->members->assign(sprites.begin(), sprites.end());
  return list;
}

// ---- Pushing to members ---------------------------------------------------------------------

void GxTypedSpriteGroup::transformChildrenBy(const rt::Ref<rt::Function>& function, const rt::Value& value) {
  transformChildren([&](GxSprite& s) { rt::call(rt::Value(function), {rt::Value(&s), value}); });
}

void GxTypedSpriteGroup::multiTransformChildren(const rt::Ref<rt::Array>& functions, const rt::Ref<rt::Array>& values) {
  // It is all or nothing: three functions with two values run none of them, while surplus values
  // are ignored.
  if (!group || !functions || !values || values->length() < functions->length()) return;
  transformExisting([&](GxSprite& s) {
    // One member goes through the whole list of functions, in order, before the walk reaches the
    // next member.
    for (int32_t i = 0; i < functions->length(); ++i) rt::call(functions->get(i), {rt::Value(&s), values->get(i)});
  });
}

// When the group goes from 0.5 to 1 the factor is 2: a member at 0.4 becomes 0.8, and one at 0
// gets 0.5. A factor of 0 leaves a member that is already at 0 alone.
void GxTypedSpriteGroup::alphaTransform(GxSprite& s, double factor) {
  // A member at alpha 0 cannot be scaled up from nothing: it gets 1 / factor.
  if (s.alpha != 0) s.set_alpha(s.alpha * factor);
  else if (factor != 0) s.set_alpha(1 / factor);
}

void GxTypedSpriteGroup::pointTransform(GxPoint& target, GxPoint& source) {
  // Goes through the setters and not the fields, so that a target with a change callback, such as
  // a nested group's point, can react.
  target.set_x(source.x);
  target.set_y(source.y);
  source.putWeak();
}

void GxTypedSpriteGroup::pushPoint(GxPoint& source, rt::InteriorRef<GxPoint> GxSprite::*member) {
  transformChildren([&](GxSprite& s) {
    // A member may lack the point, for instance a nested group that has been destroyed.
    if (GxPoint* target = (s.*member).get()) {
      target->set_x(source.x);
      target->set_y(source.y);
    }
  });
  // Must wait until the walk is over: a weak point can go back to the pool here, and its
  // coordinates are needed for each member.
  source.putWeak();
}

void GxTypedSpriteGroup::clipRectTransform(GxSprite& s, const rt::Ref<GxRect>& rect) {
  if (!rect) {
    s.set_clipRect(nullptr);
    return;
  }
  // Moves the rectangle from the group's coordinates to the member's. With the group at x 100, the
  // member at 130 and a rectangle at x 10, the member gets 10 - 130 + 100 = -20. Width and height
  // are unchanged.
  s.set_clipRect(GxRect::get(rect->x - s.x + x, rect->y - s.y + y, rect->width, rect->height));
}

// ---- Life -------------------------------------------------------------------------------------

void GxTypedSpriteGroup::destroy() {
  for (rt::InteriorRef<GxPoint>* p : {&offset, &origin, &scale, &scrollFactor}) {
    if (*p) (*p)->destroy();
    *p = nullptr;
  }
  // The inner group is destroyed and cleared before the base destroy, so that a setter run by the
  // base finds no members to push to.
  if (group) group->destroy();
  group = nullptr;
  GxSprite::destroy();
}

void GxTypedSpriteGroup::kill() {
  GxBasic::kill();
  if (group) group->kill();
}

void GxTypedSpriteGroup::revive() {
  GxBasic::revive();
  if (group) group->revive();
}

void GxTypedSpriteGroup::update(double elapsed) {
  if (group) group->update(elapsed);
  // Runs after the members have updated themselves. Whatever it changes through set_x and set_y
  // then carries the members along.
  if (moves) updateMotion(elapsed);
}

void GxTypedSpriteGroup::draw() {
  // The base draw is left out on purpose of the design: what appears on screen is the members.
  if (group) group->draw();
}

bool GxTypedSpriteGroup::set_visible(bool v) {
  // The members are told first, because the comparison needs the old value and the base call below
  // replaces it. While the group does not exist, only its own flag changes.
  if (exists && visible != v) transformChildren([v](GxSprite& s) { s.set_visible(v); });
  return GxBasic::set_visible(v);
}

bool GxTypedSpriteGroup::set_active(bool v) {
  if (exists && active != v) transformChildren([v](GxSprite& s) { s.set_active(v); });
  return GxBasic::set_active(v);
}

bool GxTypedSpriteGroup::set_exists(bool v) {
  // Unlike the other flags this one cannot require exists to be true, or switching it from false
  // to true would never reach the members.
  if (exists != v) transformChildren([v](GxSprite& s) { s.set_exists(v); });
  return GxBasic::set_exists(v);
}

bool GxTypedSpriteGroup::set_alive(bool v) {
  if (alive != v) transformChildren([v](GxSprite& s) { s.set_alive(v); });
  return GxBasic::set_alive(v);
}

rt::Ref<GxCamera> GxTypedSpriteGroup::set_camera(rt::Ref<GxCamera> camera) {
  if (get_camera() != camera) transformChildren([&](GxSprite& s) { s.set_camera(camera); });
  return GxBasic::set_camera(camera);
}

rt::Ref<rt::Array> GxTypedSpriteGroup::set_cameras(rt::Ref<rt::Array> list) {
  if (get_cameras() != list) transformChildren([&](GxSprite& s) { s.set_cameras(list); });
  return GxBasic::set_cameras(list);
}

// ---- Tests over members -------------------------------------------------------------------------

bool GxTypedSpriteGroup::overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  bool hit = false;
  // The walk has no early exit, so hit itself keeps later members from being tested once one has
  // matched. Members that are hidden or do not exist never count as a hit.
  transformChildren([&](GxSprite& s) {
    if (!hit && s.exists && s.visible) hit = s.overlapsPoint(point, inScreenSpace, camera);
  });
  return hit;
}

bool GxTypedSpriteGroup::pixelsOverlapPoint(const rt::Ref<GxPoint>& point, int32_t mask, rt::Ref<GxCamera> camera) {
  bool hit = false;
  transformChildren([&](GxSprite& s) {
    if (!hit && s.exists && s.visible) hit = s.pixelsOverlapPoint(point, mask, camera);
  });
  return hit;
}

bool GxTypedSpriteGroup::isOnScreen(GxCamera* camera) {
  bool on = false;
  transformChildren([&](GxSprite& s) {
    if (!on && s.exists && s.visible) on = s.isOnScreen(camera);
  });
  return on;
}

rt::Value GxTypedSpriteGroup::replaceColor(GxColor color0, GxColor newColor, bool fetchPositions) {
  rt::Ref<rt::Array> positions = fetchPositions ? rt::newArray() : nullptr;
  transformChildren([&](GxSprite& s) {
    // Recolours the member whether or not positions are wanted. When they are, the lists of the
    // members are joined into one flat array in walking order; otherwise the result is null.
    rt::Value found = s.replaceColor(color0, newColor, fetchPositions);
    if (positions)
      if (auto* list = found.as<rt::Array>())
        for (const rt::Value& p : list->items) positions->push(p);
  });
  return positions ? rt::Value(positions) : rt::Value();
}

// ---- Position and size ------------------------------------------------------------------------------

void GxTypedSpriteGroup::reset(double x0, double y0) {
  revive();
  setPosition(x0, y0);
  transformChildren([&](GxSprite& s) { s.reset(x0, y0); });
}

void GxTypedSpriteGroup::setPosition(double x0, double y0) {
  // Taken before x and y change. Going from (10, 20) to (15, 20) gives 5 and 0, so the members
  // keep their distances from the group.
  const double dx = x0 - x, dy = y0 - y;
  // One walk for both axes; the setters below then move nothing.
  transformExisting([&](GxSprite& s) {
    xTransform(s, dx);
    yTransform(s, dy);
  });
  _skipTransformChildren = true;
  set_x(x0);
  set_y(y0);
  _skipTransformChildren = false;
}

double GxTypedSpriteGroup::set_x(double value) {
  if (!_skipTransformChildren && exists && x != value) {
    // The members move by the difference, not to the value: when the group goes from 100 to 130, a
    // member at 110 goes to 140.
    const double dx = value - x;
    transformChildren([dx](GxSprite& s) { xTransform(s, dx); });
  }
  return x = value;
}

double GxTypedSpriteGroup::set_y(double value) {
  if (!_skipTransformChildren && exists && y != value) {
    const double dy = value - y;
    transformChildren([dy](GxSprite& s) { yTransform(s, dy); });
  }
  return y = value;
}

// Measures the members along one axis, where pick gives a member's start and size. Members at 10
// with size 20 and at 50 with size 5 span 10 to 55, so the result is 45. Hidden members and those
// that do not exist count too.
template <class Pick>
double GxTypedSpriteGroup::extent(Pick pick) const {
  if (!group || group->length == 0 || !group->members) return 0;
  double lowest = std::numeric_limits<double>::max();
  // This has to be lowest() and not min(), which for a double is the smallest positive number and
  // would be wrong for members at negative coordinates.
  double highest = std::numeric_limits<double>::lowest();
  for (const rt::Ref<GxBasic>& m : *group->members) {
    auto* s = dynamic_cast<GxSprite*>(m.get());
    // Skips empty slots as well as members that are not sprites, since the cast gives null for
    // both.
    if (!s) continue;
    auto [start, size] = pick(*s);
    if (start < lowest) lowest = start;
    if (start + size > highest) highest = start + size;
  }
  return highest - lowest;
}

double GxTypedSpriteGroup::get_width() const {
  // Walks the members on each call, so the result follows them without any stored size. A nested
  // group answers with its own extent.
  return extent([](GxSprite& s) { return std::pair<double, double>(s.x, s.get_width()); });
}

double GxTypedSpriteGroup::get_height() const {
  return extent([](GxSprite& s) { return std::pair<double, double>(s.y, s.get_height()); });
}

void GxTypedSpriteGroup::updateHitbox() {
  // The sprite's rule, read through the group's own width and height (its
  // frame size is 0): every member receives offset (-W/2, -H/2) and origin 0.
  GxSprite::updateHitbox();
  // Replaces the offset left by the base call and, through the callback point, reaches the
  // members. A group 100 wide and 40 high with frame size 0 gives (-50, -20).
  offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
}

// ---- Pushed values ------------------------------------------------------------------------------------

bool GxTypedSpriteGroup::set_solid(bool value) {
  if (exists && get_solid() != value) transformChildren([value](GxSprite& s) { s.set_solid(value); });
  return GxObject::set_solid(value);
}

double GxTypedSpriteGroup::set_angle(double value) {
  if (exists && angle != value) {
    // Passed on as a difference, so members turned by different angles stay different.
    const double da = value - angle;
    transformChildren([da](GxSprite& s) { angleTransform(s, da); });
  }
  return angle = value;
}

bool GxTypedSpriteGroup::set_moves(bool value) {
  if (exists && moves != value) transformChildren([value](GxSprite& s) { s.set_moves(value); });
  return moves = value;
}

bool GxTypedSpriteGroup::set_immovable(bool value) {
  if (exists && immovable != value) transformChildren([value](GxSprite& s) { s.set_immovable(value); });
  return immovable = value;
}

std::optional<bool> GxTypedSpriteGroup::set_pixelPerfectRender(std::optional<bool> value) {
  if (exists && pixelPerfectRender != value) transformChildren([value](GxSprite& s) { s.set_pixelPerfectRender(value); });
  return GxObject::set_pixelPerfectRender(value);
}

int32_t GxTypedSpriteGroup::set_facing(int32_t direction) {
  if (exists && facing != direction) transformChildren([direction](GxSprite& s) { s.set_facing(direction); });
  return facing = direction;
}

double GxTypedSpriteGroup::set_alpha(double value) {
  // Clamped before the ratio is taken: asking for 1.5 on a group at 0.5 gives the factor 2 and not
  // 3.
  value = clamp01(value);
  if (exists && alpha != value) {
    // No ratio can be taken from 0, so a group coming back from 0 gives its members the value
    // itself, and their separate alphas are not restored. Otherwise a change from 0.5 to 0.25
    // gives the factor 0.5, and a member at 0.8 becomes 0.4.
    if (directAlpha || alpha == 0) {
      transformChildren([value](GxSprite& s) { directAlphaTransform(s, value); });
    } else {
      const double factor = value / alpha;
      transformChildren([factor](GxSprite& s) { alphaTransform(s, factor); });
    }
  }
  return alpha = value;
}

GxColor GxTypedSpriteGroup::set_color(GxColor value) {
  if (exists && color != value) transformChildren([value](GxSprite& s) { s.set_color(value); });
  return color = value;
}

GxSprite::Blend GxTypedSpriteGroup::set_blend(Blend value) {
  if (exists && blend != value) transformChildren([value](GxSprite& s) { s.set_blend(value); });
  return blend = value;
}

rt::Ref<GxRect> GxTypedSpriteGroup::set_clipRect(rt::Ref<GxRect> rect) {
  // Pushed even when the rectangle is the same object, so setting it again after editing it in
  // place, or after moving a member, brings the members' own rectangles up to date.
  if (exists) transformChildren([&](GxSprite& s) { clipRectTransform(s, rect); });
  return GxSprite::set_clipRect(rect);
}

bool GxTypedSpriteGroup::set_flipX(bool value) {
  if (exists && flipX != value) transformChildren([value](GxSprite& s) { s.set_flipX(value); });
  return flipX = value;
}

bool GxTypedSpriteGroup::set_flipY(bool value) {
  if (exists && flipY != value) transformChildren([value](GxSprite& s) { s.set_flipY(value); });
  return flipY = value;
}

rt::Ref<GxSprite> GxTypedSpriteGroup::clone() {
  auto copy = rt::New<GxTypedSpriteGroup>(x, y, get_maxSize());
  transformChildren([&](GxSprite& s) { copy->add(s.clone()); });
  return copy;
}

// ---- By name ----------------------------------------------------------------------------------------------

namespace {

using G = GxTypedSpriteGroup;

// A per-member step read by name: a bound method taking (member, value).
template <class F>
auto step(F f) {
  // Wraps a plain function so that it can be called by name. The group is not used, and a call
  // whose first argument is no sprite does nothing.
  return [f](G&, rt::Args a) {
    if (auto* s = rt::arg(a, 0).as<GxSprite>()) f(*s, rt::arg(a, 1));
    return rt::Value();
  };
}

auto pointStep(rt::InteriorRef<GxPoint> GxSprite::*member) {
  return step([member](GxSprite& s, const rt::Value& v) {
    auto* source = v.as<GxPoint>();
    // pointTransform releases a weak source after this one member, whereas pushPoint keeps it for
    // its whole walk.
    if (source && s.*member) G::pointTransform(*(s.*member), *source);
  });
}

// A point callback read by name: pushes the point given to every member.
auto pointCallback(rt::InteriorRef<GxPoint> GxSprite::*member) {
  return [member](G& g, rt::Args a) {
    // Reaches the same pushPoint as the callbacks made in initVars, so a call by name and a
    // changed point have the same effect. An argument that is no point is ignored.
    if (auto* p = rt::arg(a, 0).as<GxPoint>()) g.pushPoint(*p, member);
    return rt::Value();
  };
}

double num(const rt::Value& v) { return v.asNumber(); }
bool flag(const rt::Value& v) { return rt::fromValue<bool>(v); }

}  // namespace

GX_DEFINE_CLASS(GxTypedSpriteGroup, "gx.group.GxTypedSpriteGroup") {
  // The null default for optional arguments in the method list below.
  const rt::Value no;
  // The steps registered below take a member and a value, which is what transformChildren passes,
  // so one read by name can be handed to transformChildren or multiTransformChildren as it is.
  c.field("group", &G::group)
      .property("members", &G::get_members)
      .property("length", &G::get_length)
      .field("directAlpha", &G::directAlpha)
      .property("maxSize", &G::get_maxSize, &G::set_maxSize)
      .field("_skipTransformChildren", &G::_skipTransformChildren)
      .viewField("_sprites", &G::get_members, &G::set__sprites)
      .methodFn("xTransform", step([](GxSprite& s, const rt::Value& v) { G::xTransform(s, num(v)); }))
      .methodFn("yTransform", step([](GxSprite& s, const rt::Value& v) { G::yTransform(s, num(v)); }))
      .methodFn("angleTransform", step([](GxSprite& s, const rt::Value& v) { G::angleTransform(s, num(v)); }))
      .methodFn("alphaTransform", step([](GxSprite& s, const rt::Value& v) { G::alphaTransform(s, num(v)); }))
      .methodFn("directAlphaTransform",
                step([](GxSprite& s, const rt::Value& v) { G::directAlphaTransform(s, num(v)); }))
      .methodFn("facingTransform",
                step([](GxSprite& s, const rt::Value& v) { s.set_facing(rt::fromValue<int32_t>(v)); }))
      .methodFn("flipXTransform", step([](GxSprite& s, const rt::Value& v) { s.set_flipX(flag(v)); }))
      .methodFn("flipYTransform", step([](GxSprite& s, const rt::Value& v) { s.set_flipY(flag(v)); }))
      .methodFn("movesTransform", step([](GxSprite& s, const rt::Value& v) { s.set_moves(flag(v)); }))
      .methodFn("pixelPerfectTransform", step([](GxSprite& s, const rt::Value& v) {
                  // Read as an optional so that null passes through as "no value" and does not
                  // turn into false.
                  s.set_pixelPerfectRender(rt::fromValue<std::optional<bool>>(v));
                }))
      .methodFn("gColorTransform",
                step([](GxSprite& s, const rt::Value& v) { s.set_color(rt::fromValue<GxColor>(v)); }))
      .methodFn("blendTransform",
                step([](GxSprite& s, const rt::Value& v) { s.set_blend(rt::fromValue<GxSprite::Blend>(v)); }))
      .methodFn("immovableTransform", step([](GxSprite& s, const rt::Value& v) { s.set_immovable(flag(v)); }))
      .methodFn("visibleTransform", step([](GxSprite& s, const rt::Value& v) { s.set_visible(flag(v)); }))
      .methodFn("activeTransform", step([](GxSprite& s, const rt::Value& v) { s.set_active(flag(v)); }))
      .methodFn("solidTransform", step([](GxSprite& s, const rt::Value& v) { s.set_solid(flag(v)); }))
      .methodFn("aliveTransform", step([](GxSprite& s, const rt::Value& v) { s.set_alive(flag(v)); }))
      .methodFn("existsTransform", step([](GxSprite& s, const rt::Value& v) { s.set_exists(flag(v)); }))
      .methodFn("cameraTransform",
                step([](GxSprite& s, const rt::Value& v) { s.set_camera(rt::fromValue<rt::Ref<GxCamera>>(v)); }))
      .methodFn("camerasTransform",
                step([](GxSprite& s, const rt::Value& v) { s.set_cameras(rt::fromValue<rt::Ref<rt::Array>>(v)); }))
      .methodFn("offsetTransform", pointStep(&GxSprite::offset))
      .methodFn("originTransform", pointStep(&GxSprite::origin))
      .methodFn("scaleTransform", pointStep(&GxSprite::scale))
      .methodFn("scrollFactorTransform", pointStep(&GxSprite::scrollFactor))
      .methodFn("clipRectTransform",
                [](G& g, rt::Args a) {
                  // Not built with step(), because the calculation needs the group's own position
                  // as well as the member's.
                  if (auto* s = rt::arg(a, 0).as<GxSprite>())
                    g.clipRectTransform(*s, rt::fromValue<rt::Ref<GxRect>>(rt::arg(a, 1)));
                  return rt::Value();
                })
      .methodFn("offsetCallback", pointCallback(&GxSprite::offset))
      .methodFn("originCallback", pointCallback(&GxSprite::origin))
      .methodFn("scaleCallback", pointCallback(&GxSprite::scale))
      .methodFn("scrollFactorCallback", pointCallback(&GxSprite::scrollFactor))
      .method("add", &G::add)
      .method("insert", &G::insert)
      .method("remove", &G::remove, {no, false})
      .method("replace", &G::replace)
      .method("recycle", &G::recycle, {no, no, false, true})
      .method("sort", &G::sort, {no, GxSort::ASCENDING})
      .method("clear", &G::clear)
      .method("getFirstAvailable", &G::getFirstAvailable, {no, false})
      .method("getFirstNull", &G::getFirstNull)
      .method("getFirstExisting", &G::getFirstExisting)
      .method("getFirstAlive", &G::getFirstAlive)
      .method("getFirstDead", &G::getFirstDead)
      .method("countLiving", &G::countLiving)
      .method("countDead", &G::countDead)
      .method("getRandom", &G::getRandom, {0, 0})
      .method("forEach", &G::forEach, {no, false})
      .method("forEachAlive", &G::forEachAlive, {no, false})
      .method("forEachDead", &G::forEachDead, {no, false})
      .method("forEachExists", &G::forEachExists, {no, false})
      .method("forEachOfType", &G::forEachOfType, {no, no, false})
      .method("iterator", &G::iterator, {no})
      .method("transformChildren", &G::transformChildrenBy)
      .method("multiTransformChildren", &G::multiTransformChildren)
      .method("setPosition", &G::setPosition, {0, 0})
      .method("reset", &G::reset)
      .method("update", &G::update)
      .method("draw", &G::draw)
      .method("kill", &G::kill)
      .method("revive", &G::revive)
      .method("destroy", &G::destroy)
      .method("clone", &G::clone)
      .method("updateHitbox", &G::updateHitbox)
      .constructor<double, double, int32_t>({0, 0, 0});
}

}  // namespace gx
