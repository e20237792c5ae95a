#pragma once
// The sound front end (GxG.sound). For now only what the game loop and the
// facade call: the volume and mute flag read back from the engine's save
// slot, and the per-step update, the releases and the focus hooks, which do
// nothing while no sound exists. The sound issue fills it. The operations are
// virtual so tests can watch the loop.
#include "runtime/ClassBuilder.h"

namespace gx {

class SoundFrontEnd : public rt::Object {
  GX_CLASS(SoundFrontEnd, rt::Object)
  double volume = 1;
  bool muted = false;

  // Volume 1, then the saved volume and mute flag of GxG.save when it holds them.
  void construct();

  // Updates the music and the sounds, then handles the volume keys.
  virtual void update(double elapsed) { (void)elapsed; }
  // Destroys the music and the sounds, sparing persistent ones unless forced.
  virtual void destroy(bool force = false) { (void)force; }
  virtual void onFocus() {}
  virtual void onFocusLost() {}
};

}  // namespace gx
