/*
 * Gives option rows their shared construction and a base version of each operation that throws
 * until a row overrides it.
 */
#include "game/screens/Option.h"

#include "runtime/Error.h"

namespace game {

namespace {
// Being noreturn lets the operations below that return a value end without a return statement.
[[noreturn]] void stub() { throw rt::Error("stub!"); }
}  // namespace

void Option::construct() {
  acceptValues = false;
  description = "";
  // construct() is an ordinary method, not the C++ constructor, so this virtual call reaches the
  // row's own override.
  display = updateDisplay();
}

void Option::constructWith(std::string description0) {
  // This runs updateDisplay() first, so a row's override still sees an empty description there.
  Option::construct();
  description = std::move(description0);
}

std::string Option::getValue() { stub(); }
bool Option::press() { stub(); }
std::string Option::updateDisplay() { stub(); }
bool Option::left() { stub(); }
bool Option::right() { stub(); }

GX_DEFINE_CLASS(Option, "game.screens.Option") {
  c.field("description", &Option::description)
      .field("display", &Option::display)
      .field("acceptValues", &Option::acceptValues)
      .method("getValue", &Option::getValue)
      .method("press", &Option::press)
      .method("updateDisplay", &Option::updateDisplay)
      .method("left", &Option::left)
      .method("right", &Option::right)
      .method("getDisplay", &Option::getDisplay)
      .method("getAccept", &Option::getAccept)
      .method("getDescription", &Option::getDescription)
      .constructor<>();
}

}  // namespace game
