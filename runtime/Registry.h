#pragma once
// The registry of class records and enumerations by qualified name.
#include <string_view>

namespace rt {

class ClassInfo;
class EnumInfo;

void registerClassInfo(const ClassInfo* info);
void registerEnumInfo(const EnumInfo* info);
const ClassInfo* findClassInfo(std::string_view qualifiedName);
const EnumInfo* findEnumInfo(std::string_view qualifiedName);

}  // namespace rt
