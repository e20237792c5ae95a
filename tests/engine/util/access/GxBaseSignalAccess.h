/*
 * Gives tests a way to a signal's private lists, dispatch flag and handler lookup by specialising
 * the access template.
 */
#pragma once
// Tests read a signal's private listener lists through this.
#include <optional>

#include "engine/util/GxBaseSignal.h"

template <>
struct gxtest::Access<gx::GxBaseSignal> {
  using HandlerList = gx::GxBaseSignal::HandlerList;
  // Returned by reference, so a test sees later changes and can also write to the signal's own
  // state.
  static std::optional<HandlerList>& handlers(gx::GxBaseSignal& s) { return s.handlers; }
  static std::optional<HandlerList>& pendingRemove(gx::GxBaseSignal& s) { return s.pendingRemove; }
  static bool& processingListeners(gx::GxBaseSignal& s) { return s.processingListeners; }
  static rt::Ref<gx::GxSignalHandler> getHandler(const gx::GxBaseSignal& s, const gx::GxListener& listener) {
    return s.getHandler(listener);
  }
};
