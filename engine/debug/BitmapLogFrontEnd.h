#pragma once
// The debugger bitmap log front end (GxG.bitmapLog). No bitmap log window is
// ever built: every call is accepted and logs nothing.
#include "platform/bitmap/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class BitmapLogFrontEnd : public rt::Object {
  GX_CLASS(BitmapLogFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
  void add(const rt::Ref<platform::BitmapData>& data, const std::string& name) { (void)data, (void)name; }
  void clear() {}
  void clearAt(int32_t index) { (void)index; }
  void viewCache() {}
};

}  // namespace gx
