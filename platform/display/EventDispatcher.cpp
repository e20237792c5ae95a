/*
 * Stores listeners per event type and calls them for one dispatch at a time, while the listeners
 * themselves may add, remove or dispatch again. Each type's list counts the dispatches running
 * over it; while that count is above zero, changes are only flagged, and tidy() applies them once
 * it falls back to zero. A process-wide list of raw pointers names the objects that want
 * "enterFrame" and follows the same rule with its own depth and dirty flag. Adding or removing
 * such a listener updates that list, and broadcastEnterFrame() walks it, handing each object to
 * the same invokeListeners() that dispatchEvent() uses.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>

#include "platform/display/Event.h"

namespace platform {
namespace {

// Objects with an "enterFrame" listener, in order of registration. Entries of
// objects that stopped listening (or died) become null during a broadcast and
// are removed after it. Never freed, so objects released at exit can still
// unregister.
struct EnterFrameList {
  std::vector<EventDispatcher*> items;
  int32_t depth = 0;
  bool dirty = false;
};
EnterFrameList& enterFrameList() {
  static auto* list = new EnterFrameList;
  return *list;
}

// During a broadcast the slot is nulled instead of erased: the loop there runs by index up to a
// size read at its start, so an erase would make it skip an object and then read past the end.
void enterFrameRemove(EventDispatcher* d) {
  EnterFrameList& l = enterFrameList();
  auto it = std::find(l.items.begin(), l.items.end(), d);
  if (it == l.items.end()) return;
  if (l.depth > 0) {
    *it = nullptr;
    l.dirty = true;
  } else {
    l.items.erase(it);
  }
}

// Counts down in its destructor, so the depth is restored even when a listener throws out of the
// loop.
struct DepthGuard {
  int32_t& depth;
  explicit DepthGuard(int32_t& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};

}  // namespace

// The list holds plain pointers, so a dying object has to take itself out or the next broadcast
// would follow a dangling one.
EventDispatcher::~EventDispatcher() {
  if (inEnterFrameList_) enterFrameRemove(this);
}

// The pointer points into lists_ and holds only until a new type is added, which may move the
// vector.
EventDispatcher::TypeList* EventDispatcher::find(std::string_view type) {
  for (auto& l : lists_)
    if (l.type == type) return &l;
  return nullptr;
}

const EventDispatcher::TypeList* EventDispatcher::find(std::string_view type) const {
  for (auto& l : lists_)
    if (l.type == type) return &l;
  return nullptr;
}

// Entries flagged as removed don't count but pending ones do, so hasEventListener() reflects an
// add or a remove at once, even in the middle of a dispatch.
bool EventDispatcher::liveListeners(const TypeList& list) {
  for (auto& e : list.items)
    if (!e.removed) return true;
  return false;
}

void EventDispatcher::addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener,
                                       bool useCapture, int32_t priority, bool) {
  if (!listener) return;
  TypeList* list = find(type);
  if (!list) {
    lists_.push_back(TypeList{type, {}, 0, false});
    list = &lists_.back();
  }
  // A repeated add leaves the first entry's priority as it was. A flagged entry is no match, so
  // removing and re-adding a listener during a dispatch makes a new pending entry.
  for (auto& e : list->items)
    if (!e.removed && e.useCapture == useCapture && e.fn->equals(*listener)) return;
  Listener entry{listener, priority, useCapture, false, false};
  // Inserting by priority now would shift the entries under the running loop, so the new one goes
  // to the end and tidy() places it later.
  if (list->depth > 0) {
    entry.pending = true;
    list->items.push_back(std::move(entry));
    list->dirty = true;
  } else {
    // Stops at the first strictly lower priority, which puts equals in registration order: adding
    // 3 to 5, 3, 0 gives 5, 3, 3, 0 with the new entry third.
    auto pos = std::find_if(list->items.begin(), list->items.end(),
                            [&](const Listener& e) { return e.priority < priority; });
    list->items.insert(pos, std::move(entry));
  }
  if (type == Event::ENTER_FRAME) updateEnterFrameRegistration();
}

void EventDispatcher::removeEventListener(const std::string& type, const rt::Ref<rt::Function>& listener,
                                          bool useCapture) {
  TypeList* list = find(type);
  if (!list || !listener) return;
  for (size_t i = 0; i < list->items.size(); ++i) {
    Listener& e = list->items[i];
    if (e.removed || e.useCapture != useCapture || !e.fn->equals(*listener)) continue;
    if (list->depth > 0) {
      e.removed = true;
      list->dirty = true;
    } else {
      list->items.erase(list->items.begin() + long(i));
    }
    break;
  }
  if (type == Event::ENTER_FRAME) updateEnterFrameRegistration();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeList* list = find(type);
  return list && liveListeners(*list);
}

// Acts only when the wish changes, so an object is listed once however many "enterFrame" listeners
// it has. One that drops its last listener and adds another later goes to the end of the order.
void EventDispatcher::updateEnterFrameRegistration() {
  const TypeList* list = find(Event::ENTER_FRAME);
  bool wants = list && liveListeners(*list);
  if (wants == inEnterFrameList_) return;
  inEnterFrameList_ = wants;
  if (wants) enterFrameList().items.push_back(this);
  else enterFrameRemove(this);
}

// Drops flagged entries and moves the ones added during the dispatch into
// their place by priority, keeping registration order among equals.
void EventDispatcher::tidy(TypeList& list) {
  auto& v = list.items;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Listener& e) { return e.removed; }), v.end());
  // Pending entries were appended, so everything before index i is already in order and each one
  // only has to move left. With priorities 5, 0 and a pending 3, pos stops at 1 and the rotate
  // gives 5, 3, 0.
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].pending) continue;
    v[i].pending = false;
    size_t pos = 0;
    while (pos < i && v[pos].priority >= v[i].priority) ++pos;
    std::rotate(v.begin() + long(pos), v.begin() + long(i), v.begin() + long(i) + 1);
  }
  list.dirty = false;
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
  TypeList* found = find(event.type);
  if (!found) return;
  // lists_ only ever grows, so the index stays right for the whole call while the pointer may not.
  size_t index = size_t(found - lists_.data());
  rt::Value arg(&event);
  {
    // By index, not by reference: a listener that adds a type moves lists_.
    struct Guard {
      std::vector<TypeList>& lists;
      size_t index;
      ~Guard() { --lists[index].depth; }
    } guard{lists_, index};
    ++lists_[index].depth;
    size_t n = lists_[index].items.size();
    for (size_t i = 0; i < n; ++i) {
      // Re-read each time: a listener may add types (moving lists_) or entries.
      Listener& e = lists_[index].items[i];
      // The pending test matters for nested dispatches: their n already includes entries added by
      // the outer one.
      if (e.removed || e.pending || e.useCapture != capturePhase) continue;
      // Own reference for the call: the listener may add entries and move the items, after which e
      // must not be used.
      rt::Ref<rt::Function> fn = e.fn;
      fn->call(rt::Args(&arg, 1));
      if (event.immediatelyStopped()) break;
    }
  }
  TypeList& list = lists_[index];
  // Only the outermost dispatch over this list gets here with depth 0; a nested one leaves the
  // tidying to it.
  if (list.depth == 0 && list.dirty) tidy(list);
}

bool EventDispatcher::dispatchEvent(const rt::Ref<Event>& event) {
  if (!event) return false;
  // A listener may drop the last outside reference to this object, and the lines after the call
  // still use it.
  rt::Ref<EventDispatcher> keep(this);
  event->beginDispatch(this);
  event->eventPhase = Event::AT_TARGET;
  event->currentTarget = this;
  // With false, listeners registered for the capture phase are passed over here.
  invokeListeners(*event, false);
  event->currentTarget = nullptr;
  return !event->isDefaultPrevented();
}

void EventDispatcher::broadcastEnterFrame(Event& event) {
  EnterFrameList& l = enterFrameList();
  {
    DepthGuard guard(l.depth);
    // Objects that register during the broadcast land beyond n and wait for the next one.
    size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {
      EventDispatcher* d = l.items[i];
      if (!d) continue;
      // Keeps the object alive through its own listeners. If this was the last reference, the
      // destructor runs at the end of this round, while depth is above zero, and only nulls the
      // slot.
      rt::Ref<EventDispatcher> keep(d);
      event.beginDispatch(d);
      event.eventPhase = Event::AT_TARGET;
      event.currentTarget = d;
      d->invokeListeners(event, false);
    }
  }
  event.currentTarget = nullptr;
  event.target = nullptr;
  if (l.depth == 0 && l.dirty) {
    l.items.erase(std::remove(l.items.begin(), l.items.end(), nullptr), l.items.end());
    l.dirty = false;
  }
}

size_t EventDispatcher::enterFrameReceivers() {
  size_t n = 0;
  // Slots nulled by a running broadcast are left out, so the count is right in the middle of one
  // too.
  for (auto* d : enterFrameList().items)
    if (d) ++n;
  return n;
}

GX_DEFINE_CLASS(EventDispatcher, "stagekit.events.EventDispatcher") {
  c.method("addEventListener", &EventDispatcher::addEventListener,
           {rt::Value(), rt::Value(), rt::Value(false), rt::Value(0), rt::Value(false)})
      .method("removeEventListener", &EventDispatcher::removeEventListener,
              {rt::Value(), rt::Value(), rt::Value(false)})
      .method("hasEventListener", &EventDispatcher::hasEventListener)
      .method("dispatchEvent", &EventDispatcher::dispatchEvent);
}

}  // namespace platform
