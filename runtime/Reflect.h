#pragma once
// By-name access to fields, methods and classes. Two modes: plain (stored
// fields only, accessors never called) and through accessors (getters and
// setters called through the method table). Reads never fail: a name the
// object does not have reads as null. Writes to names the class does not
// accept raise "Invalid field:" followed by the name.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace rt {

Value field(const Value& object, std::string_view name);        // plain
Value getProperty(const Value& object, std::string_view name);  // through accessors
Value setField(const Value& object, std::string_view name, const Value& value);
Value setProperty(const Value& object, std::string_view name, const Value& value);

// Instance: own listed fields in declaration order, then the base's. Record:
// its names.
std::vector<std::string> fields(const Value& object);
// A record answers whether it holds the name; an instance of a class is false.
bool hasField(const Value& object, std::string_view name);

// Calls a method (or a function-valued field) by name.
Value callMethod(const Value& object, std::string_view name, Args args);

// Statics, plain: stored statics only (a static property reads as null and a
// write to it does nothing).
Value getStatic(const Value& classValue, std::string_view name);
void setStatic(const Value& classValue, std::string_view name, const Value& value);
// Statics through accessors: getters and setters run; the write yields the
// setter's result (the value given for a static without setter, null for a
// name the class does not have).
Value getStaticProperty(const Value& classValue, std::string_view name);
Value setStaticProperty(const Value& classValue, std::string_view name, const Value& value);

Value createInstance(const Value& classValue, Args args);
Value createEmptyInstance(const Value& classValue);
Value getClass(const Value& object);
std::string getClassName(const Value& classValue);
Value resolveClass(std::string_view qualifiedName);
const EnumInfo* resolveEnum(std::string_view qualifiedName);
// Instance-of with a class or interface value; null is an instance of nothing.
bool isOfType(const Value& object, const Value& classValue);
bool isOfType(const Value& object, const ClassInfo& info);

template <class T>
Value classValueOf() {
  return T::staticClass().value();
}

}  // namespace rt
