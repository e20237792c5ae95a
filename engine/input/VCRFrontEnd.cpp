/*
 * Holds the pause flag and the one-frame step request, and answers whether a frame may run.
 */
#include "engine/input/VCRFrontEnd.h"

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "platform/display/Lib.h"

namespace gx {

namespace {
// Without a mouse there is no engine cursor to stand in for the system one.
bool engineDrawsCursor() { return GxG::mouse && !GxG::mouse->useSystemCursor; }
}  // namespace

void VCRFrontEnd::construct() {
  rt::Object::construct();
  paused = false;
  stepRequested = false;
}

void VCRFrontEnd::pause() {
  // A repeated pause must not show the cursor a second time.
  if (paused) return;
  if (engineDrawsCursor()) platform::Mouse::show();
  paused = true;
}

void VCRFrontEnd::resume() {
  if (!paused) return;
  if (engineDrawsCursor()) platform::Mouse::hide();
  paused = false;
}

bool VCRFrontEnd::allowsFrame(bool switchPending) {
  if (!paused) return true;
  // Tested before switchPending, so a step is used up even when a switch would have let the frame
  // run. A request made while running stays set until the first paused frame.
  if (stepRequested) {
    stepRequested = false;
    return true;
  }
  return switchPending;
}

GX_DEFINE_CLASS(VCRFrontEnd, "gx.system.frontEnds.VCRFrontEnd") {
  c.field("paused", &VCRFrontEnd::paused)
      .field("stepRequested", &VCRFrontEnd::stepRequested)
      .method("pause", &VCRFrontEnd::pause)
      .method("resume", &VCRFrontEnd::resume);
}

}  // namespace gx
