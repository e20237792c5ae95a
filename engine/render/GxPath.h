#pragma once
// A path follower attached to an object. Only what the object needs of it
// so far: whether it runs, the object it moves (kept in step by the object's
// path setter) and the per-step update the object calls while it runs. The
// steering along the nodes belongs to the path-following module.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxObject;

class GxPath : public rt::Object {
  GX_CLASS(GxPath, rt::Object)
 public:

  bool active = false;
  GxObject* object = nullptr;  // not owned: the object owns its path link

  void construct() {
    rt::Object::construct();
    active = true;
  }

  rt::Ref<GxObject> get_object() const;

  // Steers the object's velocity toward the current node.
  virtual void update(double elapsed);
};

}  // namespace gx
