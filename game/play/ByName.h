#pragma once
// Calls a method by name on an object the play state holds only by name
// (the video player) with the arguments listed.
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

}  // namespace game
