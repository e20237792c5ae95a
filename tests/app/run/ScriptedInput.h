#pragma once
// Scripted presses in the real program's frames. A frame can run no update at
// all (its time falls short of one step), and an input let go before any
// update saw it down is never seen pressed: a scripted press is let go only
// once an update has seen it. And the caching screen's frames, which wait on
// a worker thread rather than on the walk.
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/core/GxG.h"
#include "engine/input/GxInput.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "game/screens/Caching.h"
#include "tests/engine/input/access/GxMouseAccess.h"

namespace runtest {

// True once an update has seen the input down since its press, and for an
// input that is not down at all (its manager ignored the event, or a state
// switch reset it).
inline bool pressSeen(const gx::GxInput* input) {
  return !input || input->current != gx::GxInputStatus::JUST_PRESSED ||
         input->last == gx::GxInputStatus::JUST_PRESSED;
}

inline bool keyPressSeen(int32_t code) { return !gx::GxG::keys || pressSeen(gx::GxG::keys->getKey(code).get()); }

inline bool mousePressSeen() {
  return !gx::GxG::mouse || pressSeen(gxtest::MouseAccess::_leftButton(*gx::GxG::mouse).get());
}

// True while the game is not up yet or shows the caching screen, after a
// millisecond's sleep. That screen waits on its worker thread however many
// frames pass, and a frame that is not drawn costs next to nothing: such
// frames count against no walk's frame budget, and the sleep leaves the
// worker the processor instead of spinning through frames.
inline bool waitingOnCaching() {
  if (gx::GxG::game && !dynamic_cast<game::Caching*>(gx::GxG::get_state().get())) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

}  // namespace runtest
