/*
 * Hands tests direct references to members of a WebmHandler, so that a test can put the handler
 * into a given state by assignment and later read back what the handler's own code left there.
 */
#pragma once
// The fields of WebmHandler that the tests read and set.
#include "game/play/WebmHandler.h"

template <>
struct gxtest::Access<game::WebmHandler> {
  static auto& ended(auto& o) { return o.ended; }
  static auto& initialized(auto& o) { return o.initialized; }
  static auto& io(auto& o) { return o.io; }
  static auto& paused(auto& o) { return o.paused; }
  static auto& played(auto& o) { return o.played; }
  static auto& restarted(auto& o) { return o.restarted; }
  static auto& stopped(auto& o) { return o.stopped; }
  static auto& vidPath(auto& o) { return o.vidPath; }
};

namespace gametest {
using WebmHandlerAccess = gxtest::Access<game::WebmHandler>;
}  // namespace gametest
