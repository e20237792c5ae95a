/*
 * The common base of the engine's objects: it gives each one an ID, four state flags and an
 * optional camera list of its own. update and draw do nothing here and are left to derived
 * classes. Without its own list an object uses the shared default cameras, looked up at each call,
 * so a change of the defaults reaches it at once.
 */
#include "engine/core/GxBasic.h"

#include "engine/render/GxCamera.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Numbers.h"

namespace gx {

int32_t GxBasic::idEnumerator = 0;

// The counter wraps instead of overflowing, so after 2147483647 comes -2147483648. IDs are
// therefore distinct only until a full wrap or a reset of the counter.
void GxBasic::construct() {
  rt::Object::construct();
  ID = idEnumerator;
  idEnumerator = rt::wrapAdd(idEnumerator, 1);
  active = visible = alive = exists = true;
}

// Clears exists but leaves alive as it was, and drops the object's own cameras, so the camera
// getters fall back to the defaults afterwards.
void GxBasic::destroy() {
  set_exists(false);
  _cameras = nullptr;
}

// Unlike destroy, this keeps the cameras, so revive brings the object back as it was. Both go
// through the setters, so whatever those do happens here too.
void GxBasic::kill() {
  set_alive(false);
  set_exists(false);
}

void GxBasic::revive() {
  set_alive(true);
  set_exists(true);
}

void GxBasic::update(double) {}
void GxBasic::draw() {}

void GxBasic::askThrough(Walk) const {}

void GxBasic::askAhead(Walk) const { askBlock(); }

bool GxBasic::set_visible(bool v) { return visible = v; }
bool GxBasic::set_active(bool v) { return active = v; }
bool GxBasic::set_exists(bool v) { return exists = v; }
bool GxBasic::set_alive(bool v) { return alive = v; }

// An empty list of its own counts as none here and falls back to the defaults, whereas get_cameras
// returns that empty list as it is. Null when there is no default list either.
rt::Ref<GxCamera> GxBasic::get_camera() const {
  const rt::Array* list = _cameras && _cameras->length() > 0 ? _cameras.get() : GxCamera::_defaultCameras.get();
  return list ? rt::fromValue<rt::Ref<GxCamera>>(list->get(0)) : nullptr;
}

// Replaces only the first entry; further cameras in the list stay. The first call makes a list for
// this object, so the shared default list is not written to.
rt::Ref<GxCamera> GxBasic::set_camera(rt::Ref<GxCamera> camera) {
  if (!_cameras) _cameras = rt::newArray();
  _cameras->set(0, rt::Value(camera));
  return camera;
}

rt::Ref<rt::Array> GxBasic::get_cameras() const { return _cameras ? _cameras : GxCamera::_defaultCameras; }

// Keeps the caller's array itself, not a copy, so later changes to it, set_camera's included, are
// seen by everyone holding it. Null goes back to the defaults.
rt::Ref<rt::Array> GxBasic::set_cameras(rt::Ref<rt::Array> list) { return _cameras = std::move(list); }

std::string GxBasic::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
                                       LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

// The flags are registered with their setters, so a write through reflection takes the same path
// as kill and revive.
GX_DEFINE_CLASS(GxBasic, "gx.GxBasic") {
  c.implements<IGxDestroyable>()
      .field("ID", &GxBasic::ID)
      .field("active", &GxBasic::active, &GxBasic::set_active)
      .field("visible", &GxBasic::visible, &GxBasic::set_visible)
      .field("alive", &GxBasic::alive, &GxBasic::set_alive)
      .field("exists", &GxBasic::exists, &GxBasic::set_exists)
      .property("camera", &GxBasic::get_camera, &GxBasic::set_camera)
      .property("cameras", &GxBasic::get_cameras, &GxBasic::set_cameras)
      .field("gxType", &GxBasic::gxType)
      .field("_cameras", &GxBasic::_cameras)
      .method("toString", &GxBasic::toString)
      .method("destroy", &GxBasic::destroy)
      .method("kill", &GxBasic::kill)
      .method("revive", &GxBasic::revive)
      .method("update", &GxBasic::update)
      .method("draw", &GxBasic::draw)
      .method("set_visible", &GxBasic::set_visible)
      .method("set_active", &GxBasic::set_active)
      .method("set_exists", &GxBasic::set_exists)
      .method("set_alive", &GxBasic::set_alive)
      .method("get_camera", &GxBasic::get_camera)
      .method("set_camera", &GxBasic::set_camera)
      .method("get_cameras", &GxBasic::get_cameras)
      .method("set_cameras", &GxBasic::set_cameras)
      .staticField("idEnumerator", &GxBasic::idEnumerator);
}

}  // namespace gx
