/*
 * Reads single fields of a parsed JSON value as a boolean, number, text, map or list. The scalar
 * readers go through the field's text form, so a number 1 and a text "1" read alike, and a
 * missing, null or empty field gives the fallback, or else false, 0 or empty text. The map and
 * list readers need a field that really has that shape.
 */
#include "mods/JsonHelp.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/Record.h"
#include "runtime/TextCase.h"

namespace mods {

namespace {

const rt::Value* fieldOf(const rt::Value& json, const std::string& field) {
  const rt::Record* record = json.as<rt::Record>();
  // A value that is not a record answers like a record without the field, so callers need only one
  // null check. The pointer leads into the record and must not outlive it.
  return record ? record->find(field) : nullptr;
}

std::optional<std::string> textOf(const rt::Value& v) {
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

std::optional<std::string> usable(const rt::Value& json, const std::string& field) {
  auto text = JsonHelp::fieldText(json, field);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

int digitValue(char c, int base) {
  // 99 stands for a character that is no digit in either base; it fails the test below just as 'a'
  // (10) does in base 10.
  int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return d < base ? d : -1;
}

// The leading integer of a text, none when it has none or leaves the range.
std::optional<int32_t> leadingInt(const std::string& s) {
  size_t i = s.find_first_not_of(" \t\n\r");
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int base = 10;
  // A lone "0" stays decimal. "0x" without a hex digit after it leaves no digits to read and gives
  // none further down.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  int64_t value = 0;
  const size_t first = i;
  // Stops at the first character that is no digit, so "12px" gives 12 and "2.7" gives 2.
  for (int d; i < s.size() && (d = digitValue(s[i], base)) >= 0; ++i) {
    value = value * base + d;
    // Lets 2147483648 through, one above the int32_t maximum, because "-2147483648" reaches it
    // before the sign is applied; the later check refuses it without the minus. Testing after each
    // digit also keeps the 64-bit value from overflowing on long texts.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (i == first) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(value);
}

}  // namespace

std::optional<std::string> JsonHelp::fieldText(const rt::Value& json, const std::string& field) {
  const rt::Value* v = fieldOf(json, field);
  return v ? textOf(*v) : std::nullopt;
}

bool JsonHelp::_bool(const rt::Value& json, const std::string& field, std::optional<bool> fallback) {
  auto text = usable(json, field);
  if (!text) return fallback.value_or(false);
  // A usable text other than "true" in any letter case is false, even when the fallback is true;
  // so "1" reads as false.
  return rt::toLowerCase(*text) == "true";
}

int32_t JsonHelp::_int(const rt::Value& json, const std::string& field, std::optional<int32_t> fallback) {
  auto text = usable(json, field);
  auto value = text ? leadingInt(*text) : std::nullopt;
  return value ? *value : fallback.value_or(0);
}

double JsonHelp::_float(const rt::Value& json, const std::string& field, std::optional<double> fallback) {
  auto text = usable(json, field);
  if (!text) return fallback.value_or(0.0);
  const char* begin = text->c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // An unmoved end means strtod found no number. Text after a number is ignored, so "1.5x" gives
  // 1.5.
  if (end == begin || std::isnan(value)) return fallback.value_or(0.0);
  return value;
}

std::map<std::string, std::string> JsonHelp::mapStr(const rt::Value& json, const std::string& field) {
  std::map<std::string, std::string> map;
  if (field.empty()) return map;
  const rt::Value* v = fieldOf(json, field);
  const rt::Record* members = v ? v->as<rt::Record>() : nullptr;
  // A missing field and one that is not a record both give an empty map; there is no fallback
  // here.
  if (!members) return map;
  for (const auto& entry : members->entries()) map[entry.first] = textOf(entry.second).value_or("null");
  return map;
}

std::string JsonHelp::str(const rt::Value& json, const std::string& field, const std::optional<std::string>& fallback) {
  auto text = usable(json, field);
  return text ? *text : fallback.value_or("");
}

std::optional<JsonHelp::Texts> JsonHelp::arrStr(const rt::Value& json, const std::string& field,
                                                const std::optional<Texts>& fallback) {
  const rt::Value* v = fieldOf(json, field);
  const rt::Array* list = v ? v->as<rt::Array>() : nullptr;
  // The fallback covers only a field that is missing or not a list; an empty list gives an empty
  // result. Null items are kept as empty entries below, so positions match the JSON.
  if (!list) return fallback;
  Texts texts;
  for (const rt::Value& item : list->items) texts.push_back(textOf(item));
  return texts;
}

}  // namespace mods
