#pragma once
// Pause and single-step control (GxG.vcr), read by the game loop at the
// start of every frame.
#include "runtime/ClassBuilder.h"

namespace gx {

class VCRFrontEnd : public rt::Object {
  GX_CLASS(VCRFrontEnd, rt::Object)
 public:

  bool paused = false;
  bool stepRequested = false;

  void construct();

  // While the engine draws its own cursor, pausing shows the system cursor
  // and resuming hides it again.
  void pause();
  void resume();

  // The game loop's frame check: whether this frame runs. While paused no
  // frame runs unless a step was requested (the request is used up) or a
  // state switch is pending.
  bool allowsFrame(bool switchPending);
};

}  // namespace gx
