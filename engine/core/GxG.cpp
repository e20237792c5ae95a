#include "engine/core/GxG.h"

#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/core/VCRFrontEnd.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxRandom.h"
#include "engine/render/CameraFrontEnd.h"
#include "platform/display/DisplayObject.h"

namespace gx {

rt::Ref<GxCamera> GxG::camera;
rt::Ref<platform::DisplayObject> GxG::game;
bool GxG::renderBlit = false;
bool GxG::renderTile = false;
int32_t GxG::width = 0;
int32_t GxG::height = 0;
rt::Ref<BaseScaleMode> GxG::scaleMode;
rt::Ref<GxRandom> GxG::random;
rt::Ref<GxMouse> GxG::mouse;
rt::Ref<InputFrontEnd> GxG::inputs;
rt::Ref<VCRFrontEnd> GxG::vcr;
rt::Ref<CameraFrontEnd> GxG::cameras;
rt::Ref<PluginFrontEnd> GxG::plugins;
int32_t GxG::initialWidth = 0;
int32_t GxG::initialHeight = 0;
double GxG::initialZoom = 0;
rt::Ref<SignalFrontEnd> GxG::signals;

void GxG::initStatics() {
  if (signals) return;
  scaleMode = rt::New<RatioScaleMode>(false);
  random = rt::New<GxRandom>();
  inputs = rt::New<InputFrontEnd>();
  cameras = rt::New<CameraFrontEnd>();
  initialZoom = 0;
  initialWidth = 0;
  initialHeight = 0;
  signals = rt::New<SignalFrontEnd>();
}

void GxG::resetStatics() {
  // The plugins first: their managers are registered on the old signals.
  if (plugins) {
    for (const auto& p : plugins->list)
      if (p) p->destroy();
  }
  plugins = nullptr;
  vcr = nullptr;
  mouse = nullptr;
  camera = nullptr;
  game = nullptr;
  renderBlit = renderTile = false;
  width = height = 0;
  scaleMode = nullptr;
  random = nullptr;
  inputs = nullptr;
  cameras = nullptr;
  signals = nullptr;
  initStatics();
}

GX_DEFINE_CLASS(GxG, "gx.GxG") {
  c.staticField("camera", &GxG::camera)
      .staticField("game", &GxG::game)
      .staticField("renderBlit", &GxG::renderBlit)
      .staticField("renderTile", &GxG::renderTile)
      .staticField("width", &GxG::width)
      .staticField("height", &GxG::height)
      .staticField("scaleMode", &GxG::scaleMode)
      .staticField("random", &GxG::random)
      .staticField("mouse", &GxG::mouse)
      .staticField("inputs", &GxG::inputs)
      .staticField("vcr", &GxG::vcr)
      .staticField("cameras", &GxG::cameras)
      .staticField("plugins", &GxG::plugins)
      .staticField("initialWidth", &GxG::initialWidth)
      .staticField("initialHeight", &GxG::initialHeight)
      .staticField("initialZoom", &GxG::initialZoom)
      .staticField("signals", &GxG::signals);
}

}  // namespace gx
