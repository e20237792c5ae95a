#include "platform/json/JsonWriter.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/json/JsonReader.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Appends a field without the ordered map's search for an equal key: the
// names come from a record or a class, where they are distinct already, and
// the search would make a wide object quadratic.
void appendField(Json& object, std::string name, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(std::move(name), std::move(value));
}

Json toJson(const rt::Value& v, int32_t depth);

Json containerJson(const rt::Value& v, int32_t depth) {
  if (depth >= JsonReader::MAX_DEPTH)
    throw rt::Error("Cannot write JSON nested deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " levels");
  if (auto* array = v.as<rt::Array>()) {
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(array->items.size());
    for (const rt::Value& item : array->items) items.push_back(toJson(item, depth + 1));
    return out;
  }
  Json out = Json::object();
  if (auto* record = v.as<rt::Record>()) {
    for (const auto& [name, value] : record->entries()) appendField(out, name, toJson(value, depth + 1));
  } else {
    for (const std::string& name : rt::fields(v)) appendField(out, name, toJson(rt::field(v, name), depth + 1));
  }
  return out;
}

Json toJson(const rt::Value& v, int32_t depth) {
  switch (v.kind()) {
    case rt::Value::Kind::Null: return nullptr;
    case rt::Value::Kind::Bool: return v.asBool();
    case rt::Value::Kind::Int: return v.asInt();
    case rt::Value::Kind::Float: return std::isfinite(v.asFloat()) ? Json(v.asFloat()) : Json(nullptr);
    case rt::Value::Kind::String: return v.asString();
    case rt::Value::Kind::Object: break;
  }
  switch (v.objectKind()) {
    case rt::ObjectKind::Date: return v.as<rt::Date>()->toString();
    case rt::ObjectKind::Record:
    case rt::ObjectKind::Array:
    case rt::ObjectKind::Instance: return containerJson(v, depth);
    default: return nullptr;
  }
}

}  // namespace

std::string JsonWriter::write(const rt::Value& value) {
  return toJson(value, 0).dump(-1, ' ', false, Json::error_handler_t::replace);
}

GX_DEFINE_CLASS(JsonWriter, "platform.json.JsonWriter") {
  c.staticMethod("write", &JsonWriter::write);
}

}  // namespace platform
