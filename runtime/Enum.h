#pragma once
// Enumerations by name. Each member is one shared value: ordinal = declaration
// index, text = the bare name. Members with parameters are made on demand.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace rt {

class EnumInfo;

class EnumValue final : public Object {
 public:
  void construct(const EnumInfo* owner, int32_t index, std::string name, std::vector<Value> params = {}) {
    owner_ = owner;
    index_ = index;
    name_ = std::move(name);
    params_ = std::move(params);
  }
  ObjectKind kind() const override { return ObjectKind::EnumValue; }
  const EnumInfo* owner() const { return owner_; }
  int32_t index() const { return index_; }
  const std::string& name() const { return name_; }
  const std::vector<Value>& params() const { return params_; }
  std::string toString() const override;

 private:
  const EnumInfo* owner_ = nullptr;
  int32_t index_ = 0;
  std::string name_;
  std::vector<Value> params_;
};

// An enumeration used as a value (a reference to the enumeration itself).
class EnumClass final : public Object {
 public:
  void construct(const EnumInfo* info) { info_ = info; }
  ObjectKind kind() const override { return ObjectKind::ClassValue; }
  const EnumInfo* info() const { return info_; }
  std::string toString() const override;

 private:
  const EnumInfo* info_ = nullptr;
};

class EnumInfo {
 public:
  // Defines and registers an enumeration; call once (from a function-local static).
  static const EnumInfo* define(std::string qualifiedName, std::initializer_list<const char*> names);
  // The same for an enumeration whose members take no parameters: creating a
  // member with parameters raises.
  static const EnumInfo* defineConstants(std::string qualifiedName, std::initializer_list<const char*> names);
  // The same again, whose members print with a prefix before the bare name
  // (for instance "Kind." gives "Kind.A"); only the text form changes.
  static const EnumInfo* defineConstants(std::string qualifiedName, std::string textPrefix,
                                         std::initializer_list<const char*> names);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& names() const { return names_; }
  // Put before a member's name in its text form; usually empty.
  const std::string& textPrefix() const { return textPrefix_; }
  // The shared member at an ordinal, or null.
  const Value& at(int32_t index) const;
  // The shared member of a name; an unknown name raises "Enum not found ..."-style
  // errors in byName, a null value in find.
  Value find(std::string_view name) const;
  // createEnum semantics: parameterless members are the shared values; a member
  // given parameters is a new value. Unknown names raise.
  Value create(std::string_view name, std::vector<Value> params = {}) const;
  Value createByIndex(int32_t index, std::vector<Value> params = {}) const;
  // The enumeration as a value (shared).
  const Value& value() const { return value_; }

 private:
  std::string name_;
  Value value_;
  std::vector<std::string> names_;
  std::vector<Value> values_;
  bool constantsOnly_ = false;
  std::string textPrefix_;
};

// Maps a C++ enum to its registered enumeration (see GX_DECLARE_ENUM).
template <class E>
struct EnumTraits;

}  // namespace rt

// In the header, next to the enum (at global namespace scope):
#define GX_DECLARE_ENUM(E)                     \
  template <>                                  \
  struct rt::EnumTraits<E> {                   \
    static const ::rt::EnumInfo& info();       \
  };
// In the source file (at global namespace scope):
#define GX_DEFINE_ENUM(E, qualified, ...)                                          \
  const ::rt::EnumInfo& rt::EnumTraits<E>::info() {                                \
    static const ::rt::EnumInfo* i = ::rt::EnumInfo::define(qualified, {__VA_ARGS__}); \
    return *i;                                                                     \
  }
// Like GX_DEFINE_CONSTANT_ENUM, with a prefix in the members' text form.
#define GX_DEFINE_PREFIXED_CONSTANT_ENUM(E, qualified, prefix, ...)                                    \
  const ::rt::EnumInfo& rt::EnumTraits<E>::info() {                                                   \
    static const ::rt::EnumInfo* i = ::rt::EnumInfo::defineConstants(qualified, prefix, {__VA_ARGS__}); \
    return *i;                                                                                        \
  }
// Like GX_DEFINE_ENUM, for members without parameters (see defineConstants).
#define GX_DEFINE_CONSTANT_ENUM(E, qualified, ...)                                          \
  const ::rt::EnumInfo& rt::EnumTraits<E>::info() {                                         \
    static const ::rt::EnumInfo* i = ::rt::EnumInfo::defineConstants(qualified, {__VA_ARGS__}); \
    return *i;                                                                              \
  }
