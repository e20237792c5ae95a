#pragma once
// Tests reach a save slot's private store through this.
#include "engine/util/GxSave.h"

template <>
struct gxtest::Access<gx::GxSave> {
  static rt::Ref<gx::SharedObject>& _sharedObject(gx::GxSave& s) { return s._sharedObject; }
};
