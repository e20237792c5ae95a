/*
 * Reads, writes and calls members by name on values whose type is known only at run time. Object
 * access branches on the object's kind: a record answers from its own fields, an instance through
 * the member table of its ClassInfo, and other kinds have no named members here. The plain and
 * accessor entry points share read() and write() and differ only in the `accessors` flag. Static
 * access, creation and type tests first unwrap a class value to its ClassInfo, and a value that is
 * not a class gives a null, empty or false result.
 */
#include "runtime/Reflect.h"

#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Registry.h"

namespace rt {
namespace {

// Null for records, arrays and other kinds, so callers can use classInfo() on the result without
// checking the kind again.
Object* instanceOf(const Value& v) {
  Object* o = v.asObject();
  return o && o->kind() == ObjectKind::Instance ? o : nullptr;
}

const ClassInfo* classOf(const Value& classValue) {
  auto* cv = classValue.as<ClassValue>();
  return cv ? cv->info() : nullptr;
}

Value boundMethod(Object& o, const MemberInfo& m) { return Value(New<BoundMethod>(&o, &m, true)); }

// A getter is used only in accessor mode. A field without one falls back to its stored value,
// while a property has no storage to fall back on and reads as null. A method reads as a function
// bound to the object in both modes.
Value read(const Value& object, std::string_view name, bool accessors) {
  Object* o = object.asObject();
  if (!o) return Value();
  if (o->kind() == ObjectKind::Record) return static_cast<Record*>(o)->get(name);
  if (o->kind() != ObjectKind::Instance) return Value();
  const MemberInfo* m = o->classInfo().findMember(name);
  if (!m) return Value();
  switch (m->kind) {
    case MemberKind::Field:
      if (accessors && m->getter) return m->getter(*o);
      return m->load(*o);
    case MemberKind::Property:
      return accessors && m->getter ? m->getter(*o) : Value();
    case MemberKind::Method:
      return boundMethod(*o, *m);
  }
  return Value();
}

[[noreturn]] void invalidField(std::string_view name) { throw Error(std::string(kInvalidField) + std::string(name)); }

// Writing to a null object is silently ignored and yields the value, but any object that is
// neither record nor instance raises the error. A record accepts every name, adding it if new.
// When a setter runs, its result is returned, which may differ from the value passed in.
Value write(const Value& object, std::string_view name, const Value& value, bool accessors) {
  Object* o = object.asObject();
  if (!o) return value;
  if (o->kind() == ObjectKind::Record) {
    static_cast<Record*>(o)->set(name, value);
    return value;
  }
  if (o->kind() != ObjectKind::Instance) invalidField(name);
  const MemberInfo* m = o->classInfo().findMember(name);
  if (!m) invalidField(name);
  switch (m->kind) {
    case MemberKind::Field:
      if (accessors && m->setter) return m->setter(*o, value);
      m->store(*o, value);
      return value;
    case MemberKind::Property:
      if (accessors && m->setter) return m->setter(*o, value);
      // Reached by every plain write to a property, and by an accessor write to one without a
      // setter.
      invalidField(name);
    case MemberKind::Method:
      invalidField(name);
  }
  return value;
}

}  // namespace

Value field(const Value& object, std::string_view name) { return read(object, name, false); }
Value getProperty(const Value& object, std::string_view name) { return read(object, name, true); }
Value setField(const Value& object, std::string_view name, const Value& value) {
  return write(object, name, value, false);
}
Value setProperty(const Value& object, std::string_view name, const Value& value) {
  return write(object, name, value, true);
}

std::vector<std::string> fields(const Value& object) {
  Object* o = object.asObject();
  if (!o) return {};
  if (o->kind() == ObjectKind::Record) return static_cast<Record*>(o)->keys();
  if (o->kind() != ObjectKind::Instance) return {};
  return o->classInfo().fieldNames();
}

bool hasField(const Value& object, std::string_view name) {
  auto* r = object.as<Record>();
  return r && r->has(name);
}

Value callMethod(const Value& object, std::string_view name, Args args) {
  Object* o = instanceOf(object);
  if (o) {
    const MemberInfo* m = o->classInfo().findMember(name);
    if (m && m->kind == MemberKind::Method) {
      // Keeps the object alive through the call, since the method may drop the last other
      // reference to it.
      Ref<Object> hold(o);
      return m->invoke(*o, args);
    }
  }
  // Covers functions stored in record fields, and instance fields or properties that hold one.
  return call(getProperty(object, name), args);
}

Value getStatic(const Value& classValue, std::string_view name) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return Value();
  const StaticInfo* s = c->findStatic(name);
  if (!s) return Value();
  if (s->isMethod) {
    // The closure holds its own copy of `invoke`, so it does not refer back to the StaticInfo.
    auto invoke = s->invoke;
    return Value(fn([invoke](Args a) { return invoke(a); }));
  }
  // A static with no stored value has no `load` and reads as null.
  return s->load ? s->load() : Value();
}

void setStatic(const Value& classValue, std::string_view name, const Value& value) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return;
  const StaticInfo* s = c->findStatic(name);
  if (s && !s->isMethod && s->store) s->store(value);
}

Value getStaticProperty(const Value& classValue, std::string_view name) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return Value();
  // The getter comes first; without one the plain read decides, so static methods still come back
  // as callable values.
  const StaticInfo* s = c->findStatic(name);
  if (s && s->getter) return s->getter();
  return getStatic(classValue, name);
}

// Unlike setProperty, an unknown name or a method is not an error here: nothing is written and
// null comes back.
Value setStaticProperty(const Value& classValue, std::string_view name, const Value& value) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return Value();
  const StaticInfo* s = c->findStatic(name);
  if (!s || s->isMethod) return Value();
  if (s->setter) return s->setter(value);
  if (!s->store) return Value();
  s->store(value);
  return value;
}

Value createInstance(const Value& classValue, Args args) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return Value();
  return Value(c->create(args));
}

Value createEmptyInstance(const Value& classValue) {
  const ClassInfo* c = classOf(classValue);
  if (!c) return Value();
  return Value(c->createEmpty());
}

Value getClass(const Value& object) {
  Object* o = instanceOf(object);
  // An instance whose class record is the root itself reports no class.
  if (!o || &o->classInfo() == &ClassInfo::root()) return Value();
  return o->classInfo().value();
}

std::string getClassName(const Value& classValue) {
  const ClassInfo* c = classOf(classValue);
  return c ? c->name() : std::string();
}

Value resolveClass(std::string_view name) {
  const ClassInfo* c = findClassInfo(name);
  return c ? c->value() : Value();
}

const EnumInfo* resolveEnum(std::string_view name) { return findEnumInfo(name); }

bool isOfType(const Value& object, const ClassInfo& info) {
  Object* o = instanceOf(object);
  return o && o->classInfo().isSubclassOf(info);
}

// A class value that holds no ClassInfo matches nothing.
bool isOfType(const Value& object, const Value& classValue) {
  const ClassInfo* c = classOf(classValue);
  return c && isOfType(object, *c);
}

}  // namespace rt
