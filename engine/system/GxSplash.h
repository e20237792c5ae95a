#pragma once
// The engine's splash state, shown once before the game's initial state. It
// draws the engine logo piece by piece in five timed steps, recolours the
// caption with each piece, plays a short jingle, fades logo and caption out
// and then asks for a new state of nextState.
//
// While it runs, the cameras' background is black, the time step is
// variable, auto-pause is off and the keyboard is disabled; everything is put
// back when the fade has finished. Logo and caption are children of the stage
// (above the game), not members of the state: they stay until the fade ends.
#include <cstdint>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/math/GxColor.h"
#include "platform/bitmap/Graphics.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "runtime/Function.h"

namespace gx {

class GxTimer;
class GxTween;

class GxSplash : public GxState {
  GX_CLASS(GxSplash, GxState)
 public:

  // The class of the state that follows the splash; null until a game reset
  // prepares the splash.
  static rt::Value nextState;
  // When set, the jingle is not played.
  static bool muted;

  rt::Ref<platform::Sprite> _sprite;      // the logo drawing
  rt::Ref<platform::Graphics> _gfx;       // _sprite's drawing surface
  rt::Ref<platform::TextField> _text;     // the caption
  std::vector<double> _times;             // seconds after create, per step
  std::vector<int32_t> _colors;           // caption colour per step
  std::vector<rt::Ref<rt::Function>> _functions;  // drawing function per step
  int32_t _curPart = 0;                   // the next step
  GxColor _cachedBgColor = 0;
  bool _cachedTimestep = false;
  bool _cachedAutoPause = false;

  void construct(int32_t maxSize = 0);

  void create() override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;

  void drawGreen();
  void drawYellow();
  void drawRed();
  void drawBlue();
  void drawLightBlue();

  // Runs the next step.
  void timerCallback(const rt::Ref<GxTimer>& timer);
  // The logo's fade has ended: restores the settings and asks for nextState.
  void onComplete(const rt::Ref<GxTween>& tween);

  // The caption's text.
  static constexpr const char* ENGINE_NAME = "Gx";
  // The jingle's sound asset.
  static constexpr const char* JINGLE = "gx/sounds/gx.ogg";
};

}  // namespace gx
