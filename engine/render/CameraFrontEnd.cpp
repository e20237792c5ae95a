#include "engine/render/CameraFrontEnd.h"

#include "engine/core/GxG.h"

namespace gx {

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
  if (GxCamera::_defaultCameras) GxCamera::_defaultCameras->items = {rt::Value(newCamera)};
}

void CameraFrontEnd::resize() {}

void CameraFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c && c->exists && c->active) c->update(elapsed);
  }
}

void CameraFrontEnd::lock() {}
void CameraFrontEnd::render() {}
void CameraFrontEnd::unlock() {}

GX_DEFINE_CLASS(CameraFrontEnd, "gx.system.frontEnds.CameraFrontEnd") {
  c.field("list", &CameraFrontEnd::list)
      .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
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
