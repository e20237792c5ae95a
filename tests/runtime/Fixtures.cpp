/*
 * Holds the fixtures' shared static state and registers each class's members under the names that
 * by-name access uses. Registration order matters, because field lists are given in that order.
 * Tests call boot() first, which registers the classes and creates the default camera list that
 * get_camera falls back on.
 */
#include "tests/runtime/Fixtures.h"

namespace fx {

int32_t Basic::idEnumerator = 0;
std::vector<std::string> Basic::calls;
rt::Ref<rt::Array> Basic::defaultCameras;

rt::Ref<Camera> Basic::get_camera() {
  auto list = get_cameras();
  if (!list || list->items.empty()) return nullptr;
  return rt::fromValue<rt::Ref<Camera>>(list->items[0]);
}

// The first write gives the object a list of its own, so the default list shared by the other
// objects stays unchanged.
rt::Ref<Camera> Basic::set_camera(rt::Ref<Camera> c) {
  if (!_cameras) _cameras = rt::newArray();
  _cameras->set(0, rt::Value(c));
  return c;
}

GX_DEFINE_CLASS(IDestroyable, "fx.IDestroyable") { c.method("destroy", &IDestroyable::destroy); }

GX_DEFINE_CLASS(Camera, "fx.Camera") {
  c.field("label", &Camera::label).constructor<std::string>();
}

GX_DEFINE_CLASS(Signal, "fx.Signal") {}

GX_DEFINE_CLASS(Basic, "fx.Basic") {
  // A field names its storage, with a setter beside it where one is given; a property has only
  // functions, so plain reads and writes find nothing to work on.
  c.implements<IDestroyable>()
      .field("ID", &Basic::ID)
      .field("active", &Basic::active, &Basic::set_active)
      .field("visible", &Basic::visible, &Basic::set_visible)
      .field("alive", &Basic::alive, &Basic::set_alive)
      .field("exists", &Basic::exists, &Basic::set_exists)
      .property("camera", &Basic::get_camera, &Basic::set_camera)
      .property("cameras", &Basic::get_cameras, &Basic::set_cameras)
      .field("gxType", &Basic::gxType)
      .field("_cameras", &Basic::_cameras)
      .method("destroy", &Basic::destroy)
      .method("kill", &Basic::kill)
      .method("set_active", &Basic::set_active)
      .staticField("idEnumerator", &Basic::idEnumerator);
}

GX_DEFINE_CLASS(Group, "fx.group.Group") {
  c.field("members", &Group::members)
      .field("maxSize", &Group::maxSize)
      .field("length", &Group::length)
      .property("memberAdded", &Group::get_memberAdded)
      .field("_memberAdded", &Group::_memberAdded)
      .field("onOpen", &Group::onOpen)
      .field("scale", &Group::scale)
      .method("add", &Group::add, {rt::Value(), rt::Value(10)})
      .staticMethod("overlaps", &Group::overlaps)
      .constructor<int32_t>();
}

// Later calls return at once, so the default list stays the same object and tests may change its
// items only.
void boot() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  (void)Group::staticClass();  // registers its bases and interfaces first
  (void)Camera::staticClass();
  Basic::defaultCameras = rt::newArray();
}

}  // namespace fx
