#pragma once
// The volume overlay, a display-kit sprite the game object creates above its
// input container. For now it never shows (active stays false); the sound
// issue draws and animates it. The operations are virtual so tests can watch
// the loop.
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

class GxSoundTray : public platform::Sprite {
  GX_CLASS(GxSoundTray, platform::Sprite)
  // Showing, or sliding away.
  bool active = false;

  void construct();
  // Advances the timer and the slide-out by ms milliseconds.
  virtual void update(double ms) { (void)ms; }
  // Shows the tray for a second (with a beep unless silent).
  virtual void show(bool silent = false) { (void)silent; }
  // Centres the tray horizontally on the stage.
  virtual void screenCenter();
};

}  // namespace gx
