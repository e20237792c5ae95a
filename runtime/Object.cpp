/*
 * Supplies the root class record and a default text from classInfo().
 */
#include "runtime/Object.h"

#include "runtime/ClassInfo.h"

namespace rt {

const ClassInfo& Object::classInfo() const { return ClassInfo::root(); }

std::string Object::toString() const { return classInfo().simpleName(); }

}  // namespace rt
