#pragma once
// A key-status list: asks its key manager about one press state. It keeps
// no state of its own; every answer is worked out when it is read.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxKeyManager;

class GxBaseKeyList : public rt::Object {
  GX_CLASS(GxBaseKeyList, rt::Object)
 public:

  int32_t status = 0;
  // The manager that owns this list (not owned back).
  GxKeyManager* keyManager = nullptr;

  void construct(int32_t status0 = 0, GxKeyManager* manager = nullptr) {
    rt::Object::construct();
    status = status0;
    keyManager = manager;
  }

  bool check(int32_t keyCode) const;
  // Some key of the manager is in this state (array order, first hit).
  bool get_ANY() const;
  bool get_NONE() const { return !get_ANY(); }
};

}  // namespace gx
