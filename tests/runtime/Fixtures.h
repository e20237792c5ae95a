#pragma once
// A small class hierarchy shaped like the engine's basic object and group,
// with one interface, to exercise by-name access.
#include <string>
#include <vector>

#include "runtime/Runtime.h"

namespace fx {

class IDestroyable : public rt::Interface {
  GX_INTERFACE(IDestroyable, rt::Interface)
 public:
  virtual void destroy() = 0;
};

class Camera : public rt::Object {
  GX_CLASS(Camera, rt::Object)
 public:
  std::string label;
  void construct(std::string l = "") { label = std::move(l); }
};

class Basic : public rt::Object, public IDestroyable {
  GX_CLASS(Basic, rt::Object)
 public:
  static int32_t idEnumerator;
  static std::vector<std::string> calls;  // setter log
  static rt::Ref<rt::Array> defaultCameras;

  int32_t ID = 0;
  bool active = false;
  bool visible = false;
  bool alive = false;
  bool exists = false;
  int32_t gxType = 0;
  rt::Ref<rt::Array> _cameras;

  void construct() {
    ID = idEnumerator;
    idEnumerator = rt::wrapAdd(idEnumerator, 1);
    active = visible = alive = exists = true;
  }
  void destroy() override { set_exists(false), _cameras = nullptr; }
  virtual void kill() { set_alive(false), set_exists(false); }
  virtual bool set_active(bool v) { return active = v; }
  virtual bool set_visible(bool v) { return visible = v; }
  virtual bool set_alive(bool v) { return alive = v; }
  virtual bool set_exists(bool v) { return exists = v; }
  rt::Ref<Camera> get_camera();
  rt::Ref<Camera> set_camera(rt::Ref<Camera> c);
  rt::Ref<rt::Array> get_cameras() { return _cameras ? _cameras : defaultCameras; }
  rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> l) { return _cameras = l; }
  std::string toString() const override { return "(basic)"; }
};

class Signal : public rt::Object {
  GX_CLASS(Signal, rt::Object)
 public:
};

// A group-like subclass: overrides a setter and adds fields before the base's.
class Group : public Basic {
  GX_CLASS(Group, Basic)
 public:
  rt::Ref<rt::Array> members;
  int32_t maxSize = 0;
  int32_t length = 0;
  rt::Ref<Signal> _memberAdded;
  rt::Ref<rt::Function> onOpen;  // a callback field: not listed
  double scale = 0;

  void construct(int32_t max = 0) {
    Basic::construct();
    gxType = 2;
    maxSize = max;
    members = rt::newArray();
  }
  bool set_active(bool v) override {
    calls.push_back("Group.set_active");
    return Basic::set_active(v);
  }
  rt::Ref<Signal> get_memberAdded() {
    if (!_memberAdded) _memberAdded = rt::New<Signal>();
    return _memberAdded;
  }
  int32_t add(int32_t a, int32_t b) { return a + b; }
  static int32_t overlaps(int32_t x) { return x * 2; }
};

// Registers the fixture classes (the test's start-up sequence).
void boot();

}  // namespace fx
