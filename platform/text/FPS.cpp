/*
 * A text field that passes the timer reading of each frame event to countFrame, which rewrites the
 * text when a window of at least 1000 ms closes.
 */
#include "platform/text/FPS.h"

#include "platform/display/Event.h"
#include "platform/display/Lib.h"

namespace platform {

void FPS::construct(double x0, double y0, int32_t color) {
  TextField::construct();
  x = x0;
  y = y0;
  selectable = false;
  set_textColor(color);
  set_text("FPS: ");
  addEventListener(Event::ENTER_FRAME, rt::fn([this](rt::Args) {
                     countFrame(Lib::getTimer());
                     return rt::Value();
                   }));
}

void FPS::countFrame(int32_t nowMs) {
  if (!started_) {
    started_ = true;
    windowStartMs_ = nowMs;
  }
  if (nowMs - windowStartMs_ >= 1000) {
    // The average of two whole seconds, halves rounded up.
    const int32_t previous = previousCount_.value_or(framesInWindow_);
    // The first window stands in for its missing predecessor: 60 frames give 60, and 31 after that
    // give (31 + 60 + 1) / 2 = 46.
    currentFPS = (framesInWindow_ + previous + 1) / 2;
    previousCount_ = framesInWindow_;
    framesInWindow_ = 0;
    windowStartMs_ = nowMs;
    set_text("FPS: " + std::to_string(currentFPS));
  }
  ++framesInWindow_;
}

GX_DEFINE_CLASS(FPS, "stagekit.display.FPS") {
  c.field("currentFPS", &FPS::currentFPS);
}

}  // namespace platform
