#include "platform/json/JsonWriter.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonReader.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// nlohmann-json writes every scalar (its shortest round-trip doubles, its
// string escaping) straight into the text; the arrays and objects around
// them are written here. A whole tree of a replay (tens of thousands of
// nodes) would cost more to build and tear down than the text itself.
class Writer {
 public:
  Writer() : scalars_(nlohmann::detail::output_adapter<char>(text_), ' ', Json::error_handler_t::replace) {}

  void value(const rt::Value& v, int32_t depth) {
    switch (v.kind()) {
      case rt::Value::Kind::Null: text_ += "null"; break;
      case rt::Value::Kind::Bool: text_ += v.asBool() ? "true" : "false"; break;
      case rt::Value::Kind::Int: scalar(Json(v.asInt())); break;
      case rt::Value::Kind::Float:
        if (std::isfinite(v.asFloat())) scalar(Json(v.asFloat()));
        else text_ += "null";
        break;
      case rt::Value::Kind::String: scalar(Json(v.asString())); break;
      case rt::Value::Kind::Object: object(v, depth); break;
    }
  }

  std::string take() { return std::move(text_); }

 private:
  void scalar(const Json& j) { scalars_.dump(j, false, false, 0); }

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
      scalar(Json(name));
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

GX_DEFINE_CLASS(JsonWriter, "platform.json.JsonWriter") {
  c.staticMethod("write", &JsonWriter::write);
}

}  // namespace platform
