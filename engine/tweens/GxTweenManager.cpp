/*
 * Builds tweens, keeps them in one list and advances them. A factory constructs the tween with its
 * options and this manager, sets it up and only then lists it, so a set-up that throws leaves the
 * list as it was. The calls that pick tweens by object and field share eachTweenOf(), which
 * resolves the paths and hands each match to an action. Callbacks may change the list during a
 * walk, so the loops go by index and hold their own reference to the current tween.
 */
#include "engine/tweens/GxTweenManager.h"

#include <string>
#include <utility>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxSprite.h"
#include "engine/tweens/AngleTween.h"
#include "engine/tweens/CircularMotion.h"
#include "engine/tweens/ColorTween.h"
#include "engine/tweens/CubicMotion.h"
#include "engine/tweens/LinearMotion.h"
#include "engine/tweens/LinearPath.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/QuadMotion.h"
#include "engine/tweens/QuadPath.h"
#include "engine/tweens/TweenValues.h"
#include "engine/tweens/VarTween.h"
#include "engine/util/GxArrayUtil.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace gx {
namespace {

// Far enough past any end; the subclass writes its end values at once.
constexpr double kCompleteTime = 1.79e308;

// Only an active tween with neither bit 2 nor bit 4 in its type may be driven to its end at once:
// type 9 passes, type 12 does not, since 12 & 6 is 4.
bool completable(const GxTween& t) { return (t.type & (2 | 4)) == 0 && t.active; }

}  // namespace

void GxTweenManager::construct() {
  GxBasic::construct();
  set_visible(false);
  if (GxG::signals) GxG::signals->preStateSwitch->add(rt::bind(this, &GxTweenManager::clear));
}

// Null is ignored. Duplicates are not looked for: a tween added twice stands in the list twice
// and, while active, is advanced twice per update.
void GxTweenManager::addTween(const rt::Ref<GxTween>& tween, bool start) {
  if (!tween) return;
  _tweens.push_back(tween);
  if (start) tween->start();
}

rt::Ref<VarTween> GxTweenManager::tween(const rt::Value& object, const rt::Value& values, double duration,
                                        rt::Ref<TweenOptions> options) {
  auto t = rt::New<VarTween>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->tween(object, values, duration);
  return add(t);
}

rt::Ref<NumTween> GxTweenManager::num(double fromValue, double toValue, double duration,
                                      rt::Ref<TweenOptions> options, rt::Ref<rt::Function> tweenFunction) {
  auto t = rt::New<NumTween>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->tween(fromValue, toValue, duration, std::move(tweenFunction));
  return add(t);
}

rt::Ref<AngleTween> GxTweenManager::angle(rt::Ref<GxSprite> sprite, double fromAngle, double toAngle,
                                          double duration, rt::Ref<TweenOptions> options) {
  auto t = rt::New<AngleTween>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->tween(fromAngle, toAngle, duration, std::move(sprite));
  return add(t);
}

rt::Ref<ColorTween> GxTweenManager::color(rt::Ref<GxSprite> sprite, double duration, uint32_t fromColor,
                                          uint32_t toColor, rt::Ref<TweenOptions> options) {
  auto t = rt::New<ColorTween>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->tween(duration, fromColor, toColor, std::move(sprite));
  return add(t);
}

rt::Ref<LinearMotion> GxTweenManager::linearMotion(rt::Ref<GxObject> object, double fromX, double fromY, double toX,
                                                   double toY, double durationOrSpeed, bool useDuration,
                                                   rt::Ref<TweenOptions> options) {
  auto t = rt::New<LinearMotion>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->setObject(std::move(object));
  // With useDuration false the value is a speed: from (0, 0) to (300, 400) is a distance of 500,
  // so 250 gives a duration of 2. setMotion() also starts the motion, so add() is called without
  // start.
  t->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
  return add(t);
}

rt::Ref<QuadMotion> GxTweenManager::quadMotion(rt::Ref<GxObject> object, double fromX, double fromY,
                                               double controlX, double controlY, double toX, double toY,
                                               double durationOrSpeed, bool useDuration,
                                               rt::Ref<TweenOptions> options) {
  auto t = rt::New<QuadMotion>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->setObject(std::move(object));
  t->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
  return add(t);
}

rt::Ref<CubicMotion> GxTweenManager::cubicMotion(rt::Ref<GxObject> object, double fromX, double fromY, double aX,
                                                 double aY, double bX, double bY, double toX, double toY,
                                                 double duration, rt::Ref<TweenOptions> options) {
  auto t = rt::New<CubicMotion>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->setObject(std::move(object));
  t->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
  return add(t);
}

rt::Ref<CircularMotion> GxTweenManager::circularMotion(rt::Ref<GxObject> object, double centerX, double centerY,
                                                       double radius, double angle, bool clockwise,
                                                       double durationOrSpeed, bool useDuration,
                                                       rt::Ref<TweenOptions> options) {
  auto t = rt::New<CircularMotion>(std::move(options), rt::Ref<GxTweenManager>(this));
  t->setObject(std::move(object));
  t->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration);
  return add(t);
}

namespace {

// Copies the points of the list into the path; entries that are no point
// are skipped.
template <class Path>
void addPoints(Path& path, const rt::Ref<rt::Array>& points) {
  if (!points) return;
  for (const rt::Value& v : points->values())
    if (auto* p = v.as<GxPoint>()) path.addPoint(p->x, p->y);
}

}  // namespace

rt::Ref<LinearPath> GxTweenManager::linearPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points,
                                               double durationOrSpeed, bool useDuration,
                                               rt::Ref<TweenOptions> options) {
  auto t = rt::New<LinearPath>(std::move(options), rt::Ref<GxTweenManager>(this));
  // The points go in before setMotion(), which builds its table from them and throws on fewer than
  // two; the tween is then not listed.
  addPoints(*t, points);
  t->setObject(std::move(object));
  t->setMotion(durationOrSpeed, useDuration);
  return add(t);
}

rt::Ref<QuadPath> GxTweenManager::quadPath(rt::Ref<GxObject> object, rt::Ref<rt::Array> points,
                                           double durationOrSpeed, bool useDuration, rt::Ref<TweenOptions> options) {
  auto t = rt::New<QuadPath>(std::move(options), rt::Ref<GxTweenManager>(this));
  addPoints(*t, points);
  t->setObject(std::move(object));
  t->setMotion(durationOrSpeed, useDuration);
  return add(t);
}

// Works in two passes, so what finish() sets off cannot change the list under the first loop. That
// loop reads the size anew each time: an active tween appended by a callback is still reached in
// the same pass.
void GxTweenManager::update(double elapsed) {
  // The finished list reuses the storage of the last update's; an update
  // reached from a finishing tween's callback gets a list of its own.
  std::vector<rt::Ref<GxTween>> finishedTweens = std::move(finishedScratch_);
  finishedTweens.clear();
  // Room for every tween at once, made when the list of tweens has grown
  // (which allocated then), not on the first frame that many finish.
  if (finishedTweens.capacity() < _tweens.size()) finishedTweens.reserve(_tweens.capacity());
  for (size_t i = 0; i < _tweens.size(); ++i) {
    // A copy of the reference, because a callback may take the tween out of the list or make the
    // vector reallocate.
    rt::Ref<GxTween> t = _tweens[i];
    if (!t || !t->active) continue;
    t->update(elapsed);
    if (t->finished) finishedTweens.push_back(std::move(t));
  }
  for (size_t i = 0; i < finishedTweens.size(); ++i) finishedTweens[i]->finish();
  finishedTweens.clear();
  // An update nested in a finish() has put its own list back here by now; this assignment replaces
  // it.
  finishedScratch_ = std::move(finishedTweens);
}

// Null is handed back as it is. The tween is switched off first and is returned even when
// destroyed. Order is not kept: removing B from A, B, C, D leaves A, D, C.
rt::Ref<GxTween> GxTweenManager::remove(rt::Ref<GxTween> tween, bool destroy) {
  if (!tween) return tween;
  tween->set_active(false);
  if (destroy) tween->destroy();
  GxArrayUtil::fastSplice(_tweens, tween);
  return tween;
}

// Calls neither cancel() nor finish() on the tweens. The list is emptied once at the end, so this
// loop does not shift entries under its own index.
void GxTweenManager::clear() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<GxTween> t = _tweens[i];
    if (!t) continue;
    t->set_active(false);
    t->destroy();
  }
  _tweens.clear();
}

void GxTweenManager::completeAll() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<GxTween> t = _tweens[i];
    // The oversized step only advances the tween; finish() is left to the pass in update(). Tweens
    // that completable() refuses stay as they are.
    if (t && completable(*t)) t->update(kCompleteTime);
  }
}

// Entries are passed on whether active or not. The walk goes upward and rereads the size, so a
// tween the function appends is visited too.
void GxTweenManager::forEach(const rt::Ref<rt::Function>& function) {
  const rt::Value f(function);
  for (size_t i = 0; i < _tweens.size(); ++i) {
    rt::Ref<GxTween> t = _tweens[i];
    rt::call(f, {rt::Value(t)});
  }
}

// A null or empty fieldPaths cancels the tweens of the object whatever their fields; a null object
// throws.
void GxTweenManager::cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
  eachTweenOf(object, fieldPaths, [](const rt::Ref<GxTween>& t) { t->cancel(); });
}

void GxTweenManager::completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
  eachTweenOf(object, fieldPaths, [](const rt::Ref<GxTween>& t) {
    // Tested per match, so a tween that cannot be completed is passed over and the walk goes on.
    if (completable(*t)) t->update(kCompleteTime);
  });
}

void GxTweenManager::forEachTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths,
                                     const rt::Ref<rt::Function>& function) {
  const rt::Value f(function);
  eachTweenOf(object, fieldPaths, [&f](const rt::Ref<GxTween>& t) { rt::call(f, {rt::Value(t)}); });
}

// Resolves the paths to pairs of target and field, then asks the tweens about them through
// isTweenOf(). The path "scale.x" becomes the object's scale as target and "x" as field.
void GxTweenManager::eachTweenOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths,
                                 const std::function<void(const rt::Ref<GxTween>&)>& action) {
  if (object.isNull()) throw rt::Error("Cannot cancel tween variables of an object that is null.");
  // The walk goes downward: a cancelled tween is replaced by the last one,
  // already visited, and a tween added at the end is not visited.
  auto walk = [this, &action](const std::function<bool(GxTween&)>& matches) {
    // The index is signed so that the loop can end below 0. With A, B, C, D and B cancelled at 1,
    // D moves to 1 and the walk goes on at 0; D had its turn at 3.
    for (int64_t i = int64_t(_tweens.size()) - 1; i >= 0; --i) {
      // One action can remove several tweens through callbacks and leave i past the new end; such
      // indices are skipped until the walk is back inside.
      if (size_t(i) >= _tweens.size()) continue;
      rt::Ref<GxTween> t = _tweens[size_t(i)];
      if (t && matches(*t)) action(t);
    }
  };
  if (!fieldPaths || fieldPaths->length() == 0) {
    walk([&object](GxTween& t) { return t.isTweenOf(object, rt::Value()); });
    return;
  }
  // Filled before the walk, so an action that alters the object's properties does not change what
  // later tweens are compared with.
  std::vector<std::pair<rt::Value, rt::Value>> pairs;
  for (const rt::Value& pathValue : fieldPaths->values()) {
    const std::string path = pathValue.isString() ? pathValue.asString() : pathValue.toString();
    rt::Value target = object;
    size_t from = 0;
    bool reached = true;
    // For "a.b.c" the dots at 1 and 3 read a and then b; from ends at 4 and leaves "c" as the
    // field. Without a dot the target stays the object itself.
    for (size_t dot; (dot = path.find('.', from)) != std::string::npos; from = dot + 1) {
      target = rt::getProperty(target, std::string_view(path).substr(from, dot - from));
      // A step that gives no structured value drops this path alone, and getProperty() is not
      // asked to go deeper into it.
      if (!isStructuredValue(target)) {
        reached = false;
        break;
      }
    }
    if (reached && isStructuredValue(target)) pairs.emplace_back(target, rt::Value(path.substr(from)));
  }
  // If no path could be resolved, pairs is empty and nothing matches, unlike an empty fieldPaths,
  // which leaves the field open.
  walk([&pairs](GxTween& t) {
    // The first hit ends the search, so a tween that fits two paths, such as a motion asked for
    // both x and y, gets the action once.
    for (const auto& [target, field] : pairs)
      if (t.isTweenOf(target, field)) return true;
    return false;
  });
}

void GxTweenManager::destroy() {
  GxBasic::destroy();
  // Names the same object and method as the binding made in construct(); left registered, it would
  // have the next state switch call clear() on a destroyed manager.
  if (GxG::signals) GxG::signals->preStateSwitch->remove(rt::bind(this, &GxTweenManager::clear));
}

namespace {

// Takes the raw arguments, so that both colours can go through ColorTween::colorFromValue(). A
// null duration counts as 1.
rt::Value colorByName(GxTweenManager& m, rt::Args a) {
  return rt::toValue(m.color(rt::Ref<GxSprite>(rt::arg(a, 0).as<GxSprite>()),
                             rt::arg(a, 1).isNull() ? 1.0 : rt::arg(a, 1).asNumber(),
                             ColorTween::colorFromValue(rt::arg(a, 2)), ColorTween::colorFromValue(rt::arg(a, 3)),
                             rt::Ref<TweenOptions>(rt::arg(a, 4).as<TweenOptions>())));
}

}  // namespace

// These default lists stand apart from the default arguments in the header, so a changed default
// has to be changed in both places. add is a template and is entered in its GxTween form.
GX_DEFINE_CLASS(GxTweenManager, "gx.tweens.GxTweenManager") {
  c.field("_tweens", &GxTweenManager::_tweens)
      .method("add", &GxTweenManager::add<GxTween>, {rt::Value(), false})
      .method("tween", &GxTweenManager::tween, {rt::Value(), rt::Value(), 1.0, rt::Value()})
      .method("num", &GxTweenManager::num, {0.0, 0.0, 1.0, rt::Value(), rt::Value()})
      .method("angle", &GxTweenManager::angle, {rt::Value(), 0.0, 0.0, 1.0, rt::Value()})
      .methodFn("color", colorByName)
      .method("linearMotion", &GxTweenManager::linearMotion,
              {rt::Value(), 0.0, 0.0, 0.0, 0.0, 1.0, true, rt::Value()})
      .method("quadMotion", &GxTweenManager::quadMotion,
              {rt::Value(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, true, rt::Value()})
      .method("cubicMotion", &GxTweenManager::cubicMotion,
              {rt::Value(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, rt::Value()})
      .method("circularMotion", &GxTweenManager::circularMotion,
              {rt::Value(), 0.0, 0.0, 0.0, 0.0, false, 1.0, true, rt::Value()})
      .method("linearPath", &GxTweenManager::linearPath, {rt::Value(), rt::Value(), 1.0, true, rt::Value()})
      .method("quadPath", &GxTweenManager::quadPath, {rt::Value(), rt::Value(), 1.0, true, rt::Value()})
      .method("destroy", &GxTweenManager::destroy)
      .method("update", &GxTweenManager::update)
      .method("remove", &GxTweenManager::remove, {rt::Value(), true})
      .method("clear", &GxTweenManager::clear)
      .method("cancelTweensOf", &GxTweenManager::cancelTweensOf)
      .method("completeTweensOf", &GxTweenManager::completeTweensOf)
      .method("forEachTweensOf", &GxTweenManager::forEachTweensOf)
      .method("completeAll", &GxTweenManager::completeAll)
      .method("forEach", &GxTweenManager::forEach);
}

}  // namespace gx
