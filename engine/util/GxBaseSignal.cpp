/*
 * Keeps a signal's listeners and calls them with a fixed number of arguments. A call by name
 * enters through dispatchArgs, which fits the argument list to that number, and dispatchValues
 * then walks the handlers. While it walks, remove only queues; a guard object empties the queue
 * when the walk ends, whichever way it ends. Handlers are released through their own destroy once
 * they leave the list.
 */
#include "engine/util/GxBaseSignal.h"

#include <algorithm>

namespace gx {
namespace {

// Compares by the runtime's value equality instead of by pointer, so adding, finding and removing
// all agree on what counts as the same listener.
inline bool sameListener(const GxListener& a, const GxListener& b) noexcept { return rt::Value(a) == rt::Value(b); }

}  // namespace

// Ends a dispatch on every exit, the error path included.
class GxBaseSignal::DispatchEnd {
 public:
  explicit DispatchEnd(GxBaseSignal& s) : s_(s) {}
  // Copying is barred because a second guard would finish the same dispatch twice.
  DispatchEnd(const DispatchEnd&) = delete;
  DispatchEnd& operator=(const DispatchEnd&) = delete;
  ~DispatchEnd() { s_.finishDispatch(); }

 private:
  GxBaseSignal& s_;
};

// The lists are absent until this runs, and an absent list is also the mark of a destroyed signal.
void GxBaseSignal::construct(int32_t argCount) {
  rt::Object::construct();
  handlers.emplace();
  pendingRemove.emplace();
  processingListeners = false;
  argCount_ = argCount;
}

void GxBaseSignal::dispatchValues(rt::Args args) {
  if (!handlers) return;
  rt::Ref<GxBaseSignal> keepAlive(this);  // a listener may drop the last other reference
  processingListeners = true;
  // Declared after keepAlive and therefore destroyed before it, so the clean-up still has a living
  // signal to work on.
  DispatchEnd end(*this);
  for (size_t i = 0; handlers && i < handlers->size(); ++i) {
    rt::Ref<GxSignalHandler> handler = (*handlers)[i];
    // A reference of its own, because the listener may cause the handler to be destroyed during
    // the call.
    GxListener listener = handler ? handler->listener : nullptr;
    if (!listener) throw rt::Error(rt::kNullFunctionPointer);
    listener->call(args);
    if (!handlers) return;  // destroyed by the listener
    // With the flag set this only queues the handler, so the positions that i counts over do not
    // shift.
    if (handler->dispatchOnce) remove(listener);
  }
}

void GxBaseSignal::finishDispatch() noexcept {
  // Must be cleared before the loop, or remove would append to the queue being read instead of
  // erasing. A listener queued twice does no harm, as the second remove finds nothing.
  processingListeners = false;
  for (size_t i = 0; pendingRemove && i < pendingRemove->size(); ++i) {
    const rt::Ref<GxSignalHandler>& queued = (*pendingRemove)[i];
    GxListener listener = queued ? queued->listener : nullptr;
    remove(listener);
  }
  if (pendingRemove && !pendingRemove->empty()) pendingRemove->clear();
}

void GxBaseSignal::dispatchArgs(rt::Args args) {
  // With argCount_ 2, three arguments are cut to the first two, and a single one is padded with a
  // null value. The buffer limits argCount_ to 4.
  if (args.size() >= size_t(argCount_)) {
    dispatchValues(args.first(size_t(argCount_)));
    return;
  }
  rt::Value padded[4];
  std::copy(args.begin(), args.end(), padded);
  dispatchValues(rt::Args(padded, size_t(argCount_)));
}

rt::Ref<rt::Function> GxBaseSignal::get_dispatch() {
  // Looks up the "dispatch" entry registered at the end of this file, so the two names must match.
  // Each call makes a new bound method.
  return rt::New<rt::BoundMethod>(this, classInfo().findMember("dispatch"), true);
}

void GxBaseSignal::add(const GxListener& listener) { registerListener(listener, false); }
void GxBaseSignal::addOnce(const GxListener& listener) { registerListener(listener, true); }

rt::Ref<GxSignalHandler> GxBaseSignal::registerListener(const GxListener& listener, bool once) {
  if (!listener || !handlers) return nullptr;
  if (rt::Ref<GxSignalHandler> existing = getHandler(listener)) {
    // Adding twice with the same flag is harmless and gives back the first registration; a
    // differing flag raises, in either order.
    if (existing->dispatchOnce == once) return existing;
    throw rt::Error("You cannot addOnce() then add() the same listener without removing the relationship first.");
  }
  handlers->push_back(rt::New<GxSignalHandler>(listener, once));
  return handlers->back();
}

rt::Ref<GxSignalHandler> GxBaseSignal::getHandler(const GxListener& listener) const {
  if (!listener || !handlers) return nullptr;
  for (const auto& h : *handlers)
    if (h && sameListener(h->listener, listener)) return h;
  return nullptr;
}

void GxBaseSignal::remove(const GxListener& listener) {
  if (!listener || !handlers) return;
  auto it = std::find_if(handlers->begin(), handlers->end(),
                         [&](const rt::Ref<GxSignalHandler>& h) { return h && sameListener(h->listener, listener); });
  if (it == handlers->end()) return;
  if (processingListeners && pendingRemove) {
    pendingRemove->push_back(*it);
    return;
  }
  // Erasing drops the list's reference, so this one keeps the handler alive for destroy.
  rt::Ref<GxSignalHandler> handler = *it;
  handlers->erase(it);
  handler->destroy();
}

bool GxBaseSignal::has(const GxListener& listener) { return getHandler(listener) != nullptr; }

// Acts at once even during a dispatch: the walk re-reads the size, finds 0 and stops.
void GxBaseSignal::removeAll() {
  if (!handlers) return;
  for (const auto& h : *handlers)
    if (h) h->destroy();
  handlers->clear();
}

void GxBaseSignal::destroy() {
  removeAll();
  handlers.reset();
  pendingRemove.reset();
}

GX_DEFINE_CLASS(GxBaseSignal, "gx.util.GxBaseSignal") {
  c.implements<IGxSignal>()
      .methodFn("dispatch",
                [](GxBaseSignal& s, rt::Args args) {
                  s.dispatchArgs(args);
                  return rt::Value();
                })
      .field("handlers", &GxBaseSignal::handlers)
      .field("pendingRemove", &GxBaseSignal::pendingRemove)
      .field("processingListeners", &GxBaseSignal::processingListeners)
      .method("add", &GxBaseSignal::add)
      .method("addOnce", &GxBaseSignal::addOnce)
      .method("remove", &GxBaseSignal::remove)
      .method("has", &GxBaseSignal::has)
      .method("removeAll", &GxBaseSignal::removeAll)
      .method("destroy", &GxBaseSignal::destroy)
      .method("registerListener", &GxBaseSignal::registerListener, {rt::Value(), rt::Value(false)})
      .method("getHandler", &GxBaseSignal::getHandler);
}

}  // namespace gx
