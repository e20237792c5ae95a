#pragma once
// One swipe of a step (the elements of GxG.swipes). For now empty; the
// touch issue fills it.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxSwipe : public rt::Object {
  GX_CLASS(GxSwipe, rt::Object)
  void construct() { rt::Object::construct(); }
};

}  // namespace gx
