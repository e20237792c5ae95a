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
  // A requested switch waits, the current screen drawn, until the next
  // screen's images are decoded (the program sets it; with a manual clock
  // every switch comes at the next update, as tests step frame by frame).
  static bool waitForImagesAhead;

  int32_t focusLostFramerate = 10;
  rt::Ref<GxSoundTray> soundTray;
  bool filtersEnabled = true;
  bool _skipSplash = false;
  // The step length and the bound of the accumulated time; the facade's
  // frame-rate setters write them.
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  // No arguments, int32 ms; the platform's Lib.getTimer by default.
  rt::Ref<rt::Function> getTimer;

  // A size of 0 takes the stage's; no initial state is GxState.
  void construct(int32_t gameWidth = 0, int32_t gameHeight = 0, rt::Value initialState = rt::Value(), double zoom = 1.0,
                 int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
                 bool startFullscreen = false);
  ~GxGame() override;

  int32_t getTicks();
  void setFilters(const rt::Value& filters) { _filters = filters; }
  void showSoundTray() override;
  // The stage's size again (the kit's resize event, and the facade when
  // the scale mode changes).
  void onResize(const rt::Value& event);
  // One frame's update steps, and one update step.
  void step();
  void update();

 private:
  rt::Value _initialState;  // class of the state that starts the game
  int32_t _total = 0;      // ticks at the previous frame
  int32_t _startTime = 0;  // the clock when create ran
  double _accumulator = 0;
  double _elapsedMS = 0;
  bool _lostFocus = false;
  rt::Value _filters;
  rt::Value _customSoundTray;  // class of the volume overlay
  bool _startFullscreen = false;
  rt::Ref<rt::Function> createListener_;
  // The request whose images are being decoded ahead, and their ids.
  rt::Ref<GxState> _aheadFor;
  std::vector<std::string> _aheadIds;

  // The loop: the kit's events reach these through listeners the game
  // object adds itself.
  void create(const rt::Value& event);
  void onEnterFrame(const rt::Value& event);
  void updateElapsed();
  void updateInput();
  void draw();
  // Whether the requested state's images (its imagesAhead) are decoded: the
  // first ask of a request starts them on worker threads; until then (with
  // waitForImagesAhead) the game keeps drawing the current state without
  // updating it. Without the wait the switch comes at once and the new
  // state's creation takes each image as its decode ends.
  bool readyToSwitch();
  void switchState();
  void resetGame();
  void gameStart();
  void onFocus(const rt::Value& event);
  void onFocusLost(const rt::Value& event);
  void resizeGame(int32_t width, int32_t height);
  void handleReplayRequests() {}
  int32_t readTimer();
};

}  // namespace gx
