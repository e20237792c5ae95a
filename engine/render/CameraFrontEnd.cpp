#include "engine/render/CameraFrontEnd.h"

#include "engine/core/GxG.h"
#include "platform/bitmap/Graphics.h"

namespace gx {

void CameraFrontEnd::construct() {
  rt::Object::construct();
  _cameraRect = rt::New<platform::Rectangle>();
  cameraAdded = rt::New<GxSignal1>();
  cameraRemoved = rt::New<GxSignal1>();
  cameraResized = rt::New<GxSignal1>();
  list.clear();
  defaults = rt::newArray();
  useBufferLocking = false;
  GxCamera::_defaultCameras = defaults;
}

GxColor CameraFrontEnd::get_bgColor() const { return GxG::camera ? GxG::camera->bgColor : GxColor(GxColor::BLACK); }

GxColor CameraFrontEnd::set_bgColor(GxColor color) {
  for (const auto& c : list)
    if (c) c->bgColor = color;
  return color;
}

void CameraFrontEnd::reset(rt::Ref<GxCamera> newCamera) {
  std::vector<rt::Ref<GxCamera>> old;
  old.swap(list);
  for (const auto& c : old)
    if (c) c->destroy();
  if (!newCamera) newCamera = rt::New<GxCamera>();
  newCamera->ID = 0;
  list.push_back(newCamera);
  GxG::camera = newCamera;
  if (!defaults) defaults = rt::newArray();
  defaults->items = {rt::Value(newCamera)};
  GxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::resize() {}

void CameraFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c && c->exists && c->active) c->update(elapsed);
  }
}

namespace {
bool drawable(const rt::Ref<GxCamera>& c) { return c && c->exists && c->visible; }
}  // namespace

void CameraFrontEnd::lock() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (!drawable(c)) continue;
    c->clearDrawStack();
    if (platform::Graphics* g = c->canvasGraphics()) g->clear();
    const uint32_t bg = c->bgColor.pixel();
    c->fill(GxColor(int32_t(bg & 0xFFFFFFu)), c->useBgAlphaBlending, (bg >> 24) / 255.0);
  }
}

void CameraFrontEnd::render() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (drawable(c)) c->render();
  }
}

void CameraFrontEnd::unlock() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (drawable(c)) c->drawFX();
  }
}

GX_DEFINE_CLASS(CameraFrontEnd, "gx.system.frontEnds.CameraFrontEnd") {
  c.field("list", &CameraFrontEnd::list)
      .field("defaults", &CameraFrontEnd::defaults)
      .field("cameraAdded", &CameraFrontEnd::cameraAdded)
      .field("cameraRemoved", &CameraFrontEnd::cameraRemoved)
      .field("cameraResized", &CameraFrontEnd::cameraResized)
      .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
      .field("_cameraRect", &CameraFrontEnd::_cameraRect)
      .property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor)
      .method("get_bgColor", &CameraFrontEnd::get_bgColor)
      .method("set_bgColor", &CameraFrontEnd::set_bgColor)
      .method("reset", &CameraFrontEnd::reset)
      .method("resize", &CameraFrontEnd::resize)
      .method("update", &CameraFrontEnd::update)
      .method("lock", &CameraFrontEnd::lock)
      .method("render", &CameraFrontEnd::render)
      .method("unlock", &CameraFrontEnd::unlock);
}

}  // namespace gx
