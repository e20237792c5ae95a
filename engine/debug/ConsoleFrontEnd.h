#pragma once
// The debugger console front end (GxG.console). No console is ever built:
// registrations are accepted and dropped, and the two settings are stored
// for nobody to read.
#include "runtime/ClassBuilder.h"

namespace gx {

class ConsoleFrontEnd : public rt::Object {
  GX_CLASS(ConsoleFrontEnd, rt::Object)
 public:
  bool autoPause = true;
  bool stepAfterCommand = true;

  void construct() {
    rt::Object::construct();
    autoPause = true;
    stepAfterCommand = true;
  }
  void registerFunction(const std::string& alias, const rt::Ref<rt::Function>& function) { (void)alias, (void)function; }
  void registerObject(const std::string& alias, const rt::Value& object) { (void)alias, (void)object; }
  void registerClass(const rt::Value& classValue) { (void)classValue; }
  void registerEnum(const rt::Value& enumValue) { (void)enumValue; }
};

}  // namespace gx
