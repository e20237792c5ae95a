#pragma once
// The shared body of GxSignal0..GxSignal4: a list of listeners that dispatch
// calls in registration order, synchronously.
//
// Re-entrancy: dispatch walks `handlers` by index, re-reading the length at
// every step, and holds its own references to the handler, the listener and
// the signal around each call, so a listener may add, remove, removeAll or
// destroy the signal. Removals asked for while a dispatch runs wait in
// `pendingRemove` until it ends. `processingListeners` is one flag, not a
// count: a dispatch nested in a listener clears it at its end, and removals
// later in the outer dispatch then act at once.
//
// Every exit from a dispatch, a raised error included, clears the flag and
// runs the pending removals before the error goes on to the caller.
//
// After destroy both lists are absent; every operation then does nothing and
// `has` is false.
#include <optional>
#include <vector>

#include "engine/util/GxSignalHandler.h"

namespace gx {

class GxBaseSignal : public rt::Object, public IGxSignal {
  GX_CLASS(GxBaseSignal, rt::Object)
 public:
  using HandlerList = std::vector<rt::Ref<GxSignalHandler>>;

  std::optional<HandlerList> handlers;       // oldest first
  std::optional<HandlerList> pendingRemove;  // removals waiting for the dispatch's end
  bool processingListeners = false;

  void construct(int32_t argCount);

  void dispatchArgs(rt::Args args) override;
  rt::Ref<rt::Function> get_dispatch() override;
  void add(const GxListener& listener) override;
  void addOnce(const GxListener& listener) override;
  void remove(const GxListener& listener) override;
  void removeAll() override;
  bool has(const GxListener& listener) override;
  void destroy() override;

  // The common body of add and addOnce: the existing registration, or a new
  // one appended; raises when the listener is registered with the other flag.
  rt::Ref<GxSignalHandler> registerListener(const GxListener& listener, bool once = false);
  rt::Ref<GxSignalHandler> getHandler(const GxListener& listener) const;

  int32_t argCount() const { return argCount_; }

 protected:
  // Calls every listener with exactly these arguments (no allocation).
  void dispatchValues(rt::Args args);

 private:
  class DispatchEnd;
  void finishDispatch() noexcept;
  int32_t argCount_ = 0;
};

}  // namespace gx
