#include "engine/input/GxTapLatch.h"

#include "engine/input/GxInputStatus.h"

namespace gx {

void GxTapLatch::forgetIfUp(GxInput& input) {
  if (releaseDue_ && !input.get_pressed()) clear();
}

void GxTapLatch::event(GxInput& input, bool down) {
  forgetIfUp(input);
  if (releaseDue_) {
    // Already up (a tap waiting to be seen): another up changes nothing.
    if (!down) return;
    // Down again: a tap no update has seen yet is simply still down; one
    // that was seen ends now, and this is a new press.
    const bool wasSeen = seen_;
    clear();
    if (!wasSeen) return;
    input.release();
    input.press();
    return;
  }
  if (down) {
    input.press();
  } else if (input.current == GxInputStatus::JUST_PRESSED && input.last != GxInputStatus::JUST_PRESSED) {
    // Pressed since the last update: the next step sees it pressed first.
    releaseDue_ = true;
    seen_ = false;
  } else {
    input.release();
  }
}

bool GxTapLatch::releaseSeen(GxInput& input) {
  forgetIfUp(input);
  if (!releaseDue_ || !seen_) return false;
  clear();
  input.release();
  return true;
}

}  // namespace gx
