#pragma once
// The debugger watch front end (GxG.watch). No watch window is ever built:
// every call is accepted and watches nothing.
#include "runtime/ClassBuilder.h"

namespace gx {

class WatchFrontEnd : public rt::Object {
  GX_CLASS(WatchFrontEnd, rt::Object)
 public:
  void construct() { rt::Object::construct(); }
  void add(const rt::Value& object, const std::string& field, const std::string& displayName) {
    (void)object, (void)field, (void)displayName;
  }
  void remove(const rt::Value& object, const std::string& field) { (void)object, (void)field; }
  void addQuick(const std::string& displayName, const rt::Value& value) { (void)displayName, (void)value; }
  void removeQuick(const std::string& displayName) { (void)displayName; }
  void addExpression(const std::string& expression, const std::string& displayName) {
    (void)expression, (void)displayName;
  }
  void removeExpression(const std::string& displayName) { (void)displayName; }
  void addMouse() {}
  void removeMouse() {}
};

}  // namespace gx
