#pragma once
// What the game's screens ask of the program's main display object: the
// stage's frame-rate cap, the frame counter's colour and visibility, and
// whether version watermarks show. The main object is the first child of the display kit's
// root container for the whole run; the program entry builds it, tests put a
// recording one there.
#include "engine/math/GxColor.h"
#include "runtime/ClassBuilder.h"

namespace game {

class IMain : public rt::Interface {
  GX_INTERFACE(IMain, rt::Interface)
 public:

  // The stage's frame rate, passed on to the window.
  virtual void setFPSCap(double cap) = 0;
  virtual double getFPSCap() = 0;
  // The rate the frame counter measures; 0 where there is no counter.
  virtual double getFPS() { return 0; }
  // The frame counter's text colour (32-bit ARGB).
  virtual void changeFPSColor(gx::GxColor color) = 0;
  // Shows or hides the frame counter; nothing where there is no counter.
  virtual void toggleFPS(bool visible) { (void)visible; }
  virtual bool get_watermarks() = 0;
  virtual bool set_watermarks(bool on) = 0;

  // The root container's first child; raises the runtime's error when there
  // is none or it is not the main object.
  static IMain& get();
};

}  // namespace game
