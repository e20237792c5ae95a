#pragma once
// The root display object of the engine and the owner of its main loop. The
// program entry creates exactly one and adds it to the stage; from then on it
// answers the kit's frame event with fixed-length update steps and one draw,
// carries out the state switches and game resets the facade records, pauses
// while the window has no focus, and passes window resizes on.
//
// Time is read only through getTimer (a function value, replaceable also by
// name); every field ending in MS, and ticks, is in milliseconds.
#include "engine/core/GxGameBase.h"
#include "engine/core/GxSubState.h"
#include "engine/system/GxSoundTray.h"
#include "runtime/Function.h"

namespace gx {

// By name its base is the kit's Sprite; GxGameBase is the C++ view the lower
// layers hold, and its fields are registered here in the game object's order.
class GxGame : public GxGameBase {
  GX_CLASS(GxGame, platform::Sprite)
 public:

  int32_t focusLostFramerate = 10;
  rt::Ref<GxSoundTray> soundTray;
  bool filtersEnabled = true;
  rt::Value _initialState;  // class of the state that starts the game
  int32_t _total = 0;      // ticks at the previous frame
  int32_t _startTime = 0;  // the clock when create ran
  double _accumulator = 0;
  double _elapsedMS = 0;
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  bool _lostFocus = false;
  rt::Value _filters;
  rt::Value _customSoundTray;  // class of the volume overlay
  bool _skipSplash = false;
  bool _startFullscreen = false;
  // No arguments, int32 ms; the platform's Lib.getTimer by default.
  rt::Ref<rt::Function> getTimer;

  // A size of 0 takes the stage's; no initial state is GxState.
  void construct(int32_t gameWidth = 0, int32_t gameHeight = 0, rt::Value initialState = rt::Value(), double zoom = 1.0,
                 int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
                 bool startFullscreen = false);
  ~GxGame() override;

  void create(const rt::Value& event);
  void onEnterFrame(const rt::Value& event);
  void step();
  void update();
  void updateElapsed();
  void updateInput();
  void draw();
  void switchState();
  void resetGame();
  void gameStart();
  void onFocus(const rt::Value& event);
  void onFocusLost(const rt::Value& event);
  void onResize(const rt::Value& event);
  void resizeGame(int32_t width, int32_t height);
  int32_t getTicks();
  void setFilters(const rt::Value& filters) { _filters = filters; }
  void handleReplayRequests() {}
  void showSoundTray() override;

 private:
  int32_t readTimer();
  rt::Ref<rt::Function> createListener_;
};

}  // namespace gx
