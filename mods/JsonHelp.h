#pragma once
// Reads one field of a parsed JSON value with a type and a default. A field's
// text is its value in text form (a null value: none); it is usable when it
// is neither none nor empty.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace mods {

class JsonHelp {
 public:
  static bool _bool(const rt::Value& json, const std::string& field, std::optional<bool> fallback = {});
  // Leading blanks, sign and decimal digits, or "0x" and hex digits; a text
  // that does not begin with a number, or one out of the 32-bit range,
  // leaves the default.
  static int32_t _int(const rt::Value& json, const std::string& field, std::optional<int32_t> fallback = {});
  static double _float(const rt::Value& json, const std::string& field, std::optional<double> fallback = {});
  // Every member of the field in text form (a null member: "null").
  static std::map<std::string, std::string> mapStr(const rt::Value& json, const std::string& field);
  static std::string str(const rt::Value& json, const std::string& field,
                         const std::optional<std::string>& fallback = {});
  using Texts = std::vector<std::optional<std::string>>;
  static std::optional<Texts> arrStr(const rt::Value& json, const std::string& field,
                                     const std::optional<Texts>& fallback = {});

  // The field's text: none when the value has no such field or it is null.
  static std::optional<std::string> fieldText(const rt::Value& json, const std::string& field);
};

}  // namespace mods
