#pragma once
// The registry of class records and enumerations by qualified name.
#include <string_view>
#include <vector>

namespace rt {

class ClassInfo;
class EnumInfo;

void registerClassInfo(const ClassInfo* info);
void registerEnumInfo(const EnumInfo* info);
const ClassInfo* findClassInfo(std::string_view qualifiedName);
const EnumInfo* findEnumInfo(std::string_view qualifiedName);
// Every class record registered so far, by qualified name.
std::vector<const ClassInfo*> registeredClasses();

}  // namespace rt
