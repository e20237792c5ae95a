#pragma once
// Calls a method by name on an object the play state holds only by name
// (the Lua script, the video player) with the arguments listed, and the
// script's values read by name.
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace game {

inline rt::Value callByName(const rt::Ref<rt::Object>& object, std::string_view name,
                            std::initializer_list<rt::Value> args = {}) {
  if (!object) return {};
  return rt::callMethod(rt::Value(object), name, rt::Args(args.begin(), args.size()));
}

// Whether an instance's class has the member, as a method or as a field.
inline bool hasMember(const rt::Ref<rt::Object>& object, std::string_view name, bool method) {
  if (!object || object->kind() != rt::ObjectKind::Instance) return false;
  const rt::MemberInfo* m = object->classInfo().findMember(name);
  return m && ((m->kind == rt::MemberKind::Method) == method);
}

// A call on an object known only by name, when it has that method.
inline rt::Value callIfPresent(const rt::Ref<rt::Object>& object, std::string_view name,
                               std::initializer_list<rt::Value> args = {}) {
  return hasMember(object, name, true) ? callByName(object, name, args) : rt::Value();
}

// The script's values as "float" (0 when absent or not finite) and "bool".
inline double scriptNumber(const rt::Ref<rt::Object>& script, const char* name) {
  const rt::Value v = callIfPresent(script, "getVar", {rt::Value(name), rt::Value("float")});
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

inline bool scriptFlag(const rt::Ref<rt::Object>& script, const char* name) {
  return callIfPresent(script, "getVar", {rt::Value(name), rt::Value("bool")}).asBool();
}

}  // namespace game
