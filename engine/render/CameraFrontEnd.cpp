/*
 * Keeps the cameras in drawing order and drives them through each frame. A camera's position in
 * the list is also its ID, and the defaults array, shared with GxCamera::_defaultCameras, names
 * the default draw targets. add and remove keep the list, the targets and the display tree in step
 * before they send their signal. In a frame, lock has to empty the draw stacks and paint the
 * backgrounds before render draws the batches, and unlock then puts the effects on top.
 */
#include "engine/render/CameraFrontEnd.h"

#include <algorithm>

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

rt::Ref<GxCamera> CameraFrontEnd::add(rt::Ref<GxCamera> NewCamera, bool DefaultDrawTarget) {
  if (!NewCamera) return NewCamera;
  if (GxG::game && NewCamera->flashSprite) GxG::addChildBelowMouse(NewCamera->flashSprite);
  list.push_back(NewCamera);
  if (DefaultDrawTarget) defaults->items.push_back(rt::Value(NewCamera));
  // The index just filled: the third camera gets 3 - 1 = 2.
  NewCamera->ID = int32_t(list.size()) - 1;
  // Sent last, so a listener finds the camera already listed and numbered.
  cameraAdded->dispatch1(rt::Value(NewCamera));
  return NewCamera;
}

namespace {

// The first index of the camera in the array, or -1.
int32_t indexIn(const rt::Ref<rt::Array>& array, const GxCamera* camera) {
  if (!array) return -1;
  for (size_t i = 0; i < array->items.size(); ++i)
    if (array->items[i].as<GxCamera>() == camera) return int32_t(i);
  return -1;
}

}  // namespace

// Camera is held by value because reset passes list[0]: through a reference, the erase below would
// put the next camera in its place, and destroy and the signal would then work on the wrong one.
void CameraFrontEnd::remove(rt::Ref<GxCamera> Camera, bool Destroy) {
  if (!Camera) return;
  const auto at = std::find(list.begin(), list.end(), Camera);
  if (at == list.end()) return;
  if (GxG::game && Camera->flashSprite) GxG::removeChild(Camera->flashSprite);
  list.erase(at);
  // A listed camera need not be a default target, so -1 is a normal answer here and leaves the
  // array alone.
  if (const int32_t d = indexIn(defaults, Camera.get()); d >= 0) defaults->items.erase(defaults->items.begin() + d);
  // The erase moved the later cameras down by one. With the middle one of three removed, the last
  // goes from ID 2 to ID 1.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->ID = int32_t(i);
  if (Destroy) Camera->destroy();
  cameraRemoved->dispatch1(rt::Value(Camera));
}

void CameraFrontEnd::reset(rt::Ref<GxCamera> newCamera) {
  while (!list.empty()) remove(list[0], true);
  // A new camera takes the background colour of the main camera it
  // replaces: GxG.camera still names the destroyed one here.
  if (!newCamera) newCamera = rt::New<GxCamera>(0, 0, GxG::width, GxG::height);
  GxG::camera = add(newCamera);
  newCamera->ID = 0;
  // A screen may have installed its own list, which could still name cameras destroyed above.
  GxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::setDefaultDrawTarget(const rt::Ref<GxCamera>& camera, bool value) {
  if (!camera || std::find(list.begin(), list.end(), camera) == list.end()) return;
  const int32_t d = indexIn(defaults, camera.get());
  // The index guards both directions: a camera set to true twice is entered once, and false for a
  // camera that is no target does nothing.
  if (value && d < 0) defaults->items.push_back(rt::Value(camera));
  else if (!value && d >= 0) defaults->items.erase(defaults->items.begin() + d);
}

void CameraFrontEnd::flash(GxColor Color, double Duration, rt::Ref<rt::Function> OnComplete, bool Force) {
  // This loop and the similar ones below go by index and read the size on each turn, so a list
  // that changes during a call does not leave them with an invalid iterator. The local reference
  // keeps the current camera alive even if it is removed meanwhile.
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c) c->flash(Color, Duration, OnComplete, Force);
  }
}

void CameraFrontEnd::fade(GxColor Color, double Duration, bool FadeIn, rt::Ref<rt::Function> OnComplete,
                          bool Force) {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c) c->fade(Color, Duration, FadeIn, OnComplete, Force);
  }
}

void CameraFrontEnd::shake(double Intensity, double Duration, rt::Ref<rt::Function> OnComplete, bool Force,
                           GxAxes Axes) {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c) c->shake(Intensity, Duration, OnComplete, Force, Axes);
  }
}

void CameraFrontEnd::resize() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c) c->onResize();
  }
}

void CameraFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (c && c->exists && c->active) c->update(elapsed);
  }
}

namespace {
// Drawing asks for visible where update asks for active, so an inactive camera is still drawn and
// a hidden one is still updated.
bool drawable(const rt::Ref<GxCamera>& c) { return c && c->exists && c->visible; }
}  // namespace

void CameraFrontEnd::lock() {
  // Each camera's items go back to the front of the shared free list: the
  // last camera's first, so the first camera's lead and the next frame hands
  // the items out in the order this one took them (an item keeps its batch,
  // and the room its arrays grew for it).
  for (size_t i = list.size(); i-- > 0;)
    if (drawable(list[i])) list[i]->clearDrawStack();
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxCamera> c = list[i];
    if (!drawable(c)) continue;
    if (platform::Graphics* g = c->canvasGraphics()) g->clear();
    // The colour and its alpha are passed apart: 0x80102030 fills with 0x102030 at 128 / 255,
    // about 0.5.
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
  // Calls by name take their missing arguments from the lists given here. They repeat the defaults
  // of the header's declarations, so the two have to be changed together.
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
      .method("add", &CameraFrontEnd::add, {rt::Value(), true})
      .method("remove", &CameraFrontEnd::remove, {rt::Value(), true})
      .method("setDefaultDrawTarget", &CameraFrontEnd::setDefaultDrawTarget)
      .method("flash", &CameraFrontEnd::flash, {rt::Value(GxColor::WHITE), 1, rt::Value(), false})
      .method("fade", &CameraFrontEnd::fade, {rt::Value(GxColor::BLACK), 1, false, rt::Value(), false})
      .method("shake", &CameraFrontEnd::shake, {0.05, 0.5, rt::Value(), true, rt::toValue(GxAxes::XY)})
      .method("reset", &CameraFrontEnd::reset, {rt::Value()})
      .method("resize", &CameraFrontEnd::resize)
      .method("update", &CameraFrontEnd::update)
      .method("lock", &CameraFrontEnd::lock)
      .method("render", &CameraFrontEnd::render)
      .method("unlock", &CameraFrontEnd::unlock);
}

}  // namespace gx
