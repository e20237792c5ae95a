#pragma once
// The volume overlay: a display-kit sprite (not an engine object, so it lives
// outside the cameras and states) that the game object creates above its
// view. It drops in at the top centre with "VOLUME" and ten rising bars, the
// lit ones showing the volume in tenths, beeps, waits a second, slides up
// out of view and, once gone, writes the mute flag and master volume into
// the sound front end's own slot "gx" and flushes it.
//
// The game object drives it with the whole milliseconds of each frame while
// it is active. Every graphic is built once here; show only moves it and
// changes the bars' alpha. The operations are virtual so tests can watch the
// loop.
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

class GxSoundTray : public platform::Sprite {
  GX_CLASS(GxSoundTray, platform::Sprite)
 public:
  // Showing, or sliding away: the game object updates it only then.
  bool active = false;
  // Seconds left before the slide starts.
  double _timer = 0;
  // Bar 0 is the lowest and leftmost.
  std::vector<rt::Ref<platform::Bitmap>> _bars;
  // Panel width in tray units, and the scale of the whole tray.
  int32_t _width = 80;
  double _defaultScale = 2.0;

  // Built hidden above the top edge.
  void construct();
  // Counts the wait down, then slides the tray out by ms milliseconds; on
  // leaving, writes and flushes the saved volume and mute.
  virtual void update(double ms);
  // Shows the tray for a second (with a beep unless silent), bars lit.
  virtual void show(bool silent = false);
  // Resets the scale and centres the tray on the window.
  virtual void screenCenter();
};

}  // namespace gx
