/*
 * Maps stage touch events to GxTouch objects and reuses those objects between fingers. A begin
 * event finds or recycles a touch and presses it, move events reposition it, and an end event just
 * releases its input. Update advances the listed touches, and retires those it finds already
 * released to the stack from which recycle takes them.
 */
#include "engine/input/GxTouchManager.h"

#include "platform/display/Lib.h"
#include "platform/display/Multitouch.h"
#include "runtime/Numbers.h"

namespace gx {

int32_t GxTouchManager::maxTouchPoints = 0;

template <class F>
void GxTouchManager::eachListener(F f) {
  using platform::TouchEvent;
  // Construction and destruction both go through this list, so an event added here is also removed
  // from the stage.
  f(TouchEvent::TOUCH_BEGIN, rt::bindWeak(this, &GxTouchManager::handleTouchBegin));
  f(TouchEvent::TOUCH_END, rt::bindWeak(this, &GxTouchManager::handleTouchEnd));
  f(TouchEvent::TOUCH_MOVE, rt::bindWeak(this, &GxTouchManager::handleTouchMove));
}

void GxTouchManager::construct() {
  rt::Object::construct();
  maxTouchPoints = platform::Multitouch::get_maxTouchPoints();
  platform::Multitouch::inputMode = platform::MultitouchInputMode::TOUCH_POINT;
  _stage = platform::Lib::get_stage();
  if (_stage) eachListener([&](const char* type, const rt::Ref<rt::Function>& l) { _stage->addEventListener(type, l); });
}

GxTouchManager::~GxTouchManager() {
  if (_stage)
    eachListener([&](const char* type, const rt::Ref<rt::Function>& l) { _stage->removeEventListener(type, l); });
}

GxTouch* GxTouchManager::cached(int32_t id) const {
  for (const CacheEntry& e : _touchesCache)
    if (e.first == id) return e.second.get();
  return nullptr;
}

void GxTouchManager::uncache(int32_t id) {
  for (size_t i = 0; i < _touchesCache.size(); ++i) {
    if (_touchesCache[i].first != id) continue;
    // The last entry fills the gap, so removal shifts nothing but does not keep the order:
    // removing 4 from 4, 7, 9 leaves 9, 7. Lookups compare ids, so they do not depend on the
    // order.
    _touchesCache[i] = std::move(_touchesCache.back());
    _touchesCache.pop_back();
    return;
  }
}

rt::Ref<GxTouch> GxTouchManager::getByID(int32_t touchPointID) const { return rt::Ref<GxTouch>(cached(touchPointID)); }

rt::Ref<GxTouch> GxTouchManager::getFirst() const { return list.empty() ? nullptr : list.front(); }

rt::Ref<rt::Array> GxTouchManager::collect(rt::Ref<rt::Array> touchArray, int32_t state) const {
  if (!touchArray) touchArray = rt::newArray();
  touchArray->items.clear();
  for (const rt::Ref<GxTouch>& t : list)
    if (t->input && t->input->current == state) touchArray->push(rt::Value(t));
  return touchArray;
}

rt::Ref<rt::Array> GxTouchManager::justStarted(rt::Ref<rt::Array> touchArray) const {
  return collect(std::move(touchArray), GxInputStatus::JUST_PRESSED);
}

rt::Ref<rt::Array> GxTouchManager::justReleased(rt::Ref<rt::Array> touchArray) const {
  return collect(std::move(touchArray), GxInputStatus::JUST_RELEASED);
}

void GxTouchManager::reset() {
  _touchesCache.clear();
  for (const rt::Ref<GxTouch>& t : list) {
    if (t->input) t->input->reset();
    // Touches without an input are stacked as well; recycle discards them when it reaches them.
    _inactiveTouches.push_back(t);
  }
  list.clear();
}

void GxTouchManager::update() {
  // Backwards, so a retired touch can leave the list during the walk.
  for (size_t i = list.size(); i-- > 0;) {
    // This reference keeps the touch alive once it has been erased from the list.
    rt::Ref<GxTouch> t = list[i];
    if (!t->input) {
      // Destroyed by someone who held it: it can neither be seen nor
      // reused, so it only leaves.
      uncache(t->get_touchPointID());
      list.erase(list.begin() + std::ptrdiff_t(i));
    } else if (t->input->current == GxInputStatus::RELEASED) {
      t->input->reset();
      // The cache entry has to go while the input still carries this id, because recycling assigns
      // a new one.
      uncache(t->input->ID);
      list.erase(list.begin() + std::ptrdiff_t(i));
      _inactiveTouches.push_back(std::move(t));
    } else {
      t->update();
    }
  }
}

void GxTouchManager::destroy() {
  for (const rt::Ref<GxTouch>& t : list) t->destroy();
  list.clear();
  for (const rt::Ref<GxTouch>& t : _inactiveTouches) t->destroy();
  _inactiveTouches.clear();
  _touchesCache.clear();
  // The listeners remain on the stage until the destructor runs, so the handlers need this flag to
  // ignore later events.
  _destroyed = true;
}

void GxTouchManager::handleTouchBegin(const rt::Ref<platform::TouchEvent>& event) {
  if (_destroyed || !event) return;
  const int32_t x = rt::toInt32(event->stageX), y = rt::toInt32(event->stageY);
  // An id may still be cached when it begins again, for example when finger 3 is lifted and put
  // down before update has retired it. The same touch is then moved and pressed again, which
  // avoids a second list entry for that id.
  rt::Ref<GxTouch> touch(cached(event->touchPointID));
  if (touch) touch->setXY(x, y);
  else touch = recycle(x, y, event->touchPointID);
  if (touch->input) touch->input->press();
}

void GxTouchManager::handleTouchMove(const rt::Ref<platform::TouchEvent>& event) {
  if (_destroyed || !event) return;
  // Moves for an id that is not cached are ignored; a touch starts with a begin event.
  if (GxTouch* touch = cached(event->touchPointID)) touch->setXY(rt::toInt32(event->stageX), rt::toInt32(event->stageY));
}

// The event's coordinates are not used, so the swipe ends at the position last set by a begin or
// move. The touch stays listed, and update retires it later.
void GxTouchManager::handleTouchEnd(const rt::Ref<platform::TouchEvent>& event) {
  if (_destroyed || !event) return;
  if (GxTouch* touch = cached(event->touchPointID))
    if (touch->input) touch->input->release();
}

rt::Ref<GxTouch> GxTouchManager::add(const rt::Ref<GxTouch>& touch) {
  if (!touch) return touch;
  list.push_back(touch);
  // The id is read from the touch, so it must be set before this call. Duplicates are not checked:
  // the touch must not be in the list already.
  _touchesCache.emplace_back(touch->get_touchPointID(), touch);
  return touch;
}

// The touch comes back listed and cached but not pressed; handleTouchBegin does the pressing.
rt::Ref<GxTouch> GxTouchManager::recycle(int32_t x, int32_t y, int32_t pointID) {
  while (!_inactiveTouches.empty()) {
    rt::Ref<GxTouch> touch = std::move(_inactiveTouches.back());
    _inactiveTouches.pop_back();
    // One destroyed by someone who held it has no input to reuse.
    if (!touch->input) continue;
    touch->recycle(x, y, pointID);
    return add(touch);
  }
  return add(rt::New<GxTouch>(x, y, pointID));
}

GX_DEFINE_CLASS(GxTouchManager, "gx.input.touch.GxTouchManager") {
  c.implements<IGxInputManager>()
      .staticField("maxTouchPoints", &GxTouchManager::maxTouchPoints)
      .field("list", &GxTouchManager::list)
      .field("_inactiveTouches", &GxTouchManager::_inactiveTouches)
      .method("getByID", &GxTouchManager::getByID)
      .method("getFirst", &GxTouchManager::getFirst)
      .method("justStarted", &GxTouchManager::justStarted, {rt::Value()})
      .method("justReleased", &GxTouchManager::justReleased, {rt::Value()})
      .method("destroy", &GxTouchManager::destroy)
      .method("reset", &GxTouchManager::reset)
      .method("update", &GxTouchManager::update)
      .method("onFocus", &GxTouchManager::onFocus)
      .method("onFocusLost", &GxTouchManager::onFocusLost)
      .method("handleTouchBegin", &GxTouchManager::handleTouchBegin)
      .method("handleTouchEnd", &GxTouchManager::handleTouchEnd)
      .method("handleTouchMove", &GxTouchManager::handleTouchMove)
      .method("add", &GxTouchManager::add)
      .method("recycle", &GxTouchManager::recycle)
      .constructor<>();
}

}  // namespace gx
