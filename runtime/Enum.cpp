/*
 * Builds enumerations and hands out their members. define() creates one shared value per name, its
 * ordinal being its position in the list, and registers the enumeration once it is filled. Later
 * requests without parameters return those shared values; requests with parameters allocate a new
 * value each time, unless the enumeration was defined as constants only.
 */
#include "runtime/Enum.h"

#include "runtime/Error.h"
#include "runtime/Registry.h"
#include "runtime/TextForm.h"

namespace rt {

std::string EnumValue::toString() const {
  // The prefix applies to parameterless members only: with "Kind." a plain A prints "Kind.A",
  // while A holding 1 and 2 prints "A(1,2)".
  if (params_.empty()) return owner_ ? owner_->textPrefix() + name_ : name_;
  // Parameters may themselves be enum values, so the guard limits nested conversions; past its
  // depth the parameters shrink to "...".
  textform::Guard guard;
  if (guard.tooDeep()) return name_ + "(...)";
  std::string s = name_ + "(";
  for (size_t i = 0; i < params_.size(); ++i) {
    if (i) s += ",";
    if (!guard.append(s, params_[i].toString())) {
      s += "...";
      break;
    }
  }
  return s + ")";
}

std::string EnumClass::toString() const { return info_ ? info_->name() : "null"; }

const EnumInfo* EnumInfo::define(std::string qualifiedName, std::initializer_list<const char*> names) {
  auto* info = new EnumInfo();
  info->name_ = std::move(qualifiedName);
  info->value_ = Value(New<EnumClass>(info));
  int32_t index = 0;
  for (const char* n : names) {
    info->names_.emplace_back(n);
    info->values_.emplace_back(New<EnumValue>(info, index++, std::string(n)));
  }
  registerEnumInfo(info);
  return info;
}

const EnumInfo* EnumInfo::defineConstants(std::string qualifiedName, std::initializer_list<const char*> names) {
  // Casting const away is valid here because define() allocated the object as non-const.
  auto* info = const_cast<EnumInfo*>(define(std::move(qualifiedName), names));
  info->constantsOnly_ = true;
  return info;
}

const EnumInfo* EnumInfo::defineConstants(std::string qualifiedName, std::string textPrefix,
                                          std::initializer_list<const char*> names) {
  auto* info = const_cast<EnumInfo*>(defineConstants(std::move(qualifiedName), names));
  info->textPrefix_ = std::move(textPrefix);
  return info;
}

const Value& EnumInfo::at(int32_t index) const {
  // The result is a reference, so the out-of-range answer needs an object that outlives the call.
  static const Value kNull;
  return index >= 0 && size_t(index) < values_.size() ? values_[size_t(index)] : kNull;
}

Value EnumInfo::find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return values_[i];
  return Value();
}

Value EnumInfo::create(std::string_view name, std::vector<Value> params) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return createByIndex(int32_t(i), std::move(params));
  throw Error("No such constructor " + std::string(name));
}

Value EnumInfo::createByIndex(int32_t index, std::vector<Value> params) const {
  if (index < 0 || size_t(index) >= values_.size()) throw Error("Invalid enum index " + std::to_string(index));
  // This test precedes the constants-only check, so such enumerations still yield their members
  // when no parameters are given.
  if (params.empty()) return values_[size_t(index)];
  if (constantsOnly_) throw Error("Constructor " + names_[size_t(index)] + " does not take parameters");
  return Value(New<EnumValue>(this, index, names_[size_t(index)], std::move(params)));
}

}  // namespace rt
