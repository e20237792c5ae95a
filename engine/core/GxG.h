#pragma once
// The engine's global facade: statics only, never instantiated. Every part of
// the engine and of the game reaches through it the game object, the logical
// size, the frame timing, the global settings, the render method and the
// front ends and managers of the other layers; and it offers the requests
// games use most (state switches, resets, full screen, web pages).
//
// Requests (switchState, resetGame) are only recorded in the game object;
// it carries them out at its next update step.
//
// The facade sits below most of the engine, yet names front ends from every
// layer: each static is defined in the layer of its type (the input managers
// in engine/input, the sound front end in engine/sound, the debugger's front
// ends in engine/debug, the rest here), and the operations that make or
// reset the front ends, or reach into the game object's loop, are defined at
// the top of the engine (engine/core/game/GxGInit.cpp), which also registers
// the facade by name.
#include <cstdint>
#include <vector>

#include "engine/core/GxRenderMethod.h"
#include "engine/core/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace platform {
class DisplayObject;
class Stage;
}  // namespace platform

namespace gx {

class BaseScaleMode;
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class GxCamera;
class GxGameBase;
class GxGamepadManager;
class GxKeyboard;
class GxMouse;
class GxRandom;
class GxRect;
class GxSave;
class GxState;
class GxSwipe;
class GxTouchManager;
class GxVersion;
class InputFrontEnd;
class LogFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;

class GxG : public rt::Object {
  GX_CLASS(GxG, rt::Object)
 public:

  static bool autoPause;      // pause while the window has no focus
  static bool fixedTimestep;  // fixed-length update steps
  static double timeScale;    // factor applied to elapsed
  static int32_t worldDivisions;
  // The first, default camera (set by the cameras front end).
  static rt::Ref<GxCamera> camera;
  static rt::Ref<GxVersion> VERSION;
  // The game object (a GxGame), seen through what the lower layers use.
  static rt::Ref<GxGameBase> game;
  // Rates per second; written through their setters (plain writes store).
  static int32_t updateFramerate;
  static int32_t drawFramerate;
  static GxRenderMethod renderMethod;
  static bool renderBlit;
  static bool renderTile;
  static double elapsed;     // seconds of the current step, time scale applied
  static double maxElapsed;  // bound of a step without fixedTimestep, before the time scale
  // Logical game size in pixels; the scale mode puts it back to the initial
  // size on every measure.
  static int32_t width;
  static int32_t height;
  static rt::Ref<BaseScaleMode> scaleMode;
  static rt::Ref<GxRect> worldBounds;
  static rt::Ref<GxSave> save;
  static rt::Ref<GxRandom> random;
  static rt::Ref<GxMouse> mouse;
  static rt::Ref<GxTouchManager> touches;
  static std::vector<rt::Ref<GxSwipe>> swipes;
  static rt::Ref<GxKeyboard> keys;
  static rt::Ref<GxGamepadManager> gamepads;
  static rt::Ref<InputFrontEnd> inputs;
  static rt::Ref<ConsoleFrontEnd> console;
  static rt::Ref<LogFrontEnd> log;
  static rt::Ref<BitmapLogFrontEnd> bitmapLog;
  static rt::Ref<WatchFrontEnd> watch;
  static rt::Ref<DebuggerFrontEnd> debugger;
  static rt::Ref<VCRFrontEnd> vcr;
  // The graphics cache's own instance (BitmapFrontEnd::current).
  static rt::Ref<BitmapFrontEnd>& bitmap;
  static rt::Ref<CameraFrontEnd> cameras;
  static rt::Ref<PluginFrontEnd> plugins;
  static int32_t initialWidth;
  static int32_t initialHeight;
  static double initialZoom;
  static rt::Ref<SoundFrontEnd> sound;
  static rt::Ref<SignalFrontEnd> signals;

  // The class initialisation, in the order of the statics. Idempotent;
  // called by the facade's start-up (bootFacade), the engine's last.
  static void initStatics();
  // Every static back to its start-up value, with new objects (tests).
  static void resetStatics();

  // Called once by the game object's constructor: size, render method,
  // first measure, input managers, the engine's save slot, plugins, replay
  // control and sound.
  static void init(const rt::Ref<GxGameBase>& game, int32_t width, int32_t height, double zoom);
  static void initRenderMethod();
  // The settings back to their defaults (every game reset).
  static void reset();

  // Recorded when the current state's switchTo accepts it.
  static void switchState(const rt::Ref<GxState>& nextState);
  // A switch to a new instance of the current state's class.
  static void resetState();
  static void resetGame();

  // The quad-tree test of a against b (a against itself without b; a
  // defaults to the current state); collide passes GxObject.separate as the
  // process callback. The pixel test (fully opaque pixels by default) is
  // defined with the collision helpers (engine/helpers/FacadeCollision.cpp).
  static bool overlap(const rt::Value& a = rt::Value(), const rt::Value& b = rt::Value(),
                      const rt::Value& notify = rt::Value(), const rt::Value& process = rt::Value());
  static bool collide(const rt::Value& a = rt::Value(), const rt::Value& b = rt::Value(),
                      const rt::Value& notify = rt::Value());
  static bool pixelPerfectOverlap(const rt::Value& sprite1, const rt::Value& sprite2, int32_t alphaTolerance = 255,
                                  const rt::Value& camera = rt::Value());

  // Inserts the child relative to the input container (0: just below it),
  // the index kept within 0 ... number of children.
  static rt::Ref<platform::DisplayObject> addChildBelowMouse(const rt::Ref<platform::DisplayObject>& child,
                                                            int32_t indexModifier = 0);
  // Removes the child when it is one of the game object's own children.
  static rt::Ref<platform::DisplayObject> removeChild(const rt::Ref<platform::DisplayObject>& child);
  // The game object has no post-processing: the effect is returned as given.
  static rt::Ref<PostProcess> addPostProcess(rt::Ref<PostProcess> effect) { return effect; }
  static void removePostProcess(rt::Ref<PostProcess> effect) { (void)effect; }
  // "http://" goes in front unless the address starts with http:// or https://.
  static void openURL(const std::string& url, const std::string& target = "_blank");

  static void resizeGame(int32_t width, int32_t height);
  static void resizeWindow(int32_t width, int32_t height);

  static int32_t set_updateFramerate(int32_t framerate);
  static int32_t set_drawFramerate(int32_t framerate);
  static rt::Ref<BaseScaleMode> set_scaleMode(const rt::Ref<BaseScaleMode>& mode);
  static rt::Ref<GxMouse> set_mouse(const rt::Ref<GxMouse>& mouse);
  static bool get_fullscreen();
  static bool set_fullscreen(bool value);
  static rt::Ref<platform::Stage> get_stage();
  static rt::Ref<GxState> get_state();
  static bool get_onMobile() { return false; }
};

}  // namespace gx
