#pragma once
// A path follower attached to an object: whether it runs, the object it
// moves (kept in step by the object's path setter) and the per-step update
// the object calls while it runs. No steering along nodes is built: update
// leaves the object's velocity alone.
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
