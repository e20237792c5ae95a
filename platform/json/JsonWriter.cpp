#include "platform/json/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonReader.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// nlohmann-json writes every scalar (its shortest round-trip doubles, its
// string escaping) straight into the text; the arrays and objects around
// them are written here. A whole tree of a replay (tens of thousands of
// nodes) would cost more to build and tear down than the text itself.
class Writer {
 public:
  explicit Writer(bool chartForm = false)
      : chartForm_(chartForm),
        scalars_(nlohmann::detail::output_adapter<char>(text_), ' ', Json::error_handler_t::replace) {}

  void value(const rt::Value& v, int32_t depth) {
    switch (v.kind()) {
      case rt::Value::Kind::Null: text_ += "null"; break;
      case rt::Value::Kind::Bool: text_ += v.asBool() ? "true" : "false"; break;
      case rt::Value::Kind::Int: scalar(Json(v.asInt())); break;
      case rt::Value::Kind::Float:
        if (!std::isfinite(v.asFloat())) text_ += "null";
        else if (chartForm_) shortNumber(v.asFloat());
        else scalar(Json(v.asFloat()));
        break;
      case rt::Value::Kind::String: string(v.asString()); break;
      case rt::Value::Kind::Object: object(v, depth); break;
    }
  }

  std::string take() { return std::move(text_); }

 private:
  void scalar(const Json& j) { scalars_.dump(j, false, false, 0); }

  void string(const std::string& s) {
    if (chartForm_) chartString(s);
    else scalar(Json(s));
  }

  // "%.15g": 150.0 is 150, 2.4000000000000004 is 2.4, 1e21 is 1e+21.
  void shortNumber(double d) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", d);
    text_.append(buffer, size_t(n));
  }

  // The seven short escapes; every other code below 0x20 (NUL too) as
  // a backslash-u escape, so a strict reader takes the text and nothing after a NUL is
  // lost. Invalid UTF-8 becomes U+FFFD; the rest is written unchanged.
  void chartString(const std::string& raw) {
    const std::string s = rt::utf8::isValid(raw) ? raw : rt::utf8::sanitize(raw);
    text_ += '"';
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\b': text_ += "\\b"; break;
        case '\t': text_ += "\\t"; break;
        case '\n': text_ += "\\n"; break;
        case '\f': text_ += "\\f"; break;
        case '\r': text_ += "\\r"; break;
        default:
          if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(c));
            text_ += buffer;
          } else {
            text_ += ch;
          }
      }
    }
    text_ += '"';
  }

  void object(const rt::Value& v, int32_t depth) {
    const rt::ObjectKind kind = v.objectKind();
    if (kind == rt::ObjectKind::Date) {
      scalar(Json(v.as<rt::Date>()->toString()));
      return;
    }
    if (kind != rt::ObjectKind::Array && kind != rt::ObjectKind::Record && kind != rt::ObjectKind::Instance) {
      text_ += "null";
      return;
    }
    if (depth >= JsonReader::MAX_DEPTH)
      throw rt::Error("Cannot write JSON nested deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " levels");
    if (auto* array = v.as<rt::Array>()) {
      text_ += '[';
      const int32_t n = array->length();
      for (int32_t i = 0; i < n; ++i) {
        if (i) text_ += ',';
        value(array->get(i), depth + 1);
      }
      text_ += ']';
      return;
    }
    text_ += '{';
    bool first = true;
    auto field = [&](const std::string& name, const rt::Value& fieldValue) {
      if (!first) text_ += ',';
      first = false;
      string(name);
      text_ += ':';
      value(fieldValue, depth + 1);
    };
    if (auto* record = v.as<rt::Record>()) {
      for (const auto& [name, fieldValue] : record->entries()) field(name, fieldValue);
    } else {
      for (const std::string& name : fieldNames(v)) field(name, rt::field(v, name));
    }
    text_ += '}';
  }

  // A class's listed fields, looked up once per class and write.
  const std::vector<std::string>& fieldNames(const rt::Value& instance) {
    const rt::ClassInfo* cls = &instance.asObject()->classInfo();
    auto [it, added] = fieldNames_.try_emplace(cls);
    if (added) it->second = rt::fields(instance);
    return it->second;
  }

  bool chartForm_;
  std::string text_;
  nlohmann::detail::serializer<Json> scalars_;
  std::unordered_map<const rt::ClassInfo*, std::vector<std::string>> fieldNames_;
};

}  // namespace

std::string JsonWriter::write(const rt::Value& value) {
  Writer writer;
  writer.value(value, 0);
  return writer.take();
}

std::string JsonWriter::writeChart(const rt::Value& value) {
  Writer writer(true);
  writer.value(value, 0);
  return writer.take();
}

GX_DEFINE_CLASS(JsonWriter, "platform.json.JsonWriter") {
  c.staticMethod("write", &JsonWriter::write);
  c.staticMethod("writeChart", &JsonWriter::writeChart);
}

}  // namespace platform
