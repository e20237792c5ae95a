#pragma once
// The engine's global facade: statics only, never instantiated. Every part of
// the engine reaches the game object, the logical size, the render method
// and the front ends through it.
//
// This holds the statics that the groups, states, front ends and scale
// modes read; the game object and the facade's operations complete it.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace platform {
class DisplayObject;
}

namespace gx {

class BaseScaleMode;
class CameraFrontEnd;
class GxCamera;
class GxMouse;
class GxRandom;
class InputFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class VCRFrontEnd;

class GxG : public rt::Object {
  GX_CLASS(GxG, rt::Object)

  // The first, default camera (set by the cameras front end).
  static rt::Ref<GxCamera> camera;
  // The game object (null until it exists): the scale mode places it.
  static rt::Ref<platform::DisplayObject> game;
  static bool renderBlit;
  static bool renderTile;
  // Logical game size in pixels; the scale mode puts it back to the initial
  // size on every measure.
  static int32_t width;
  static int32_t height;
  static rt::Ref<BaseScaleMode> scaleMode;
  static rt::Ref<GxRandom> random;
  static rt::Ref<GxMouse> mouse;
  static rt::Ref<InputFrontEnd> inputs;
  static rt::Ref<VCRFrontEnd> vcr;
  static rt::Ref<CameraFrontEnd> cameras;
  static rt::Ref<PluginFrontEnd> plugins;
  static int32_t initialWidth;
  static int32_t initialHeight;
  static double initialZoom;
  static rt::Ref<SignalFrontEnd> signals;

  // The class initialisation: the scale mode, the random generator, the
  // input list, the cameras front end, the initial size and zoom, and last
  // the signals. Idempotent; called by the core's start-up.
  static void initStatics();
  // Every static back to its start-up value, with new objects (tests). The
  // game object's set-up creates the plugins and the replay front end.
  static void resetStatics();
};

}  // namespace gx
