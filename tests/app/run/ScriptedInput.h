#pragma once
// Scripted presses in the real program's frames. A frame can run no update at
// all (its time falls short of one step), and an input let go before any
// update saw it down is never seen pressed: a scripted press is let go only
// once an update has seen it.
#include <cstdint>

#include "engine/core/GxG.h"
#include "engine/input/GxInput.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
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

}  // namespace runtest
