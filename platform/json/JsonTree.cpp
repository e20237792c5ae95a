#include "platform/json/JsonTree.h"

#include <nlohmann/json.hpp>

#include "runtime/Error.h"

namespace platform {

using Ordered = nlohmann::ordered_json;

// Converts between nlohmann's tree and ours; depth is bounded by parse.
class JsonTreeBuilder {
 public:
  static JsonTree from(const Ordered& j) {
    JsonTree t;
    switch (j.type()) {
      case Ordered::value_t::boolean: t.kind_ = JsonTree::Kind::Bool; t.bool_ = j.get<bool>(); break;
      case Ordered::value_t::number_integer: t.kind_ = JsonTree::Kind::Int; t.int_ = j.get<int64_t>(); break;
      case Ordered::value_t::number_unsigned: t.kind_ = JsonTree::Kind::UInt; t.uint_ = j.get<uint64_t>(); break;
      case Ordered::value_t::number_float: t.kind_ = JsonTree::Kind::Float; t.float_ = j.get<double>(); break;
      case Ordered::value_t::string: t.kind_ = JsonTree::Kind::String; t.string_ = j.get<std::string>(); break;
      case Ordered::value_t::array:
        t.kind_ = JsonTree::Kind::Array;
        t.items_.reserve(j.size());
        for (const Ordered& item : j) t.items_.push_back(from(item));
        break;
      case Ordered::value_t::object:
        t.kind_ = JsonTree::Kind::Object;
        for (const auto& [name, value] : j.items()) t.setMember(name, from(value));
        break;
      default: break;
    }
    return t;
  }

  static Ordered to(const JsonTree& t) {
    switch (t.kind_) {
      case JsonTree::Kind::Bool: return Ordered(t.bool_);
      case JsonTree::Kind::Int: return Ordered(t.int_);
      case JsonTree::Kind::UInt: return Ordered(t.uint_);
      case JsonTree::Kind::Float: return Ordered(t.float_);
      case JsonTree::Kind::String: return Ordered(t.string_);
      case JsonTree::Kind::Array: {
        Ordered a = Ordered::array();
        for (const JsonTree& item : t.items_) a.push_back(to(item));
        return a;
      }
      case JsonTree::Kind::Object: {
        Ordered o = Ordered::object();
        for (const JsonTree::Member& m : t.members_) o[m.name] = to(m.value);
        return o;
      }
      case JsonTree::Kind::Null: break;
    }
    return Ordered();
  }
};

JsonTree JsonTree::parse(std::string_view text) {
  Ordered::parser_callback_t limit = [](int depth, Ordered::parse_event_t event, Ordered&) {
    if ((event == Ordered::parse_event_t::object_start || event == Ordered::parse_event_t::array_start) &&
        depth >= MAX_DEPTH)
      throw rt::Error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return true;
  };
  try {
    return JsonTreeBuilder::from(Ordered::parse(text.begin(), text.end(), limit));
  } catch (const nlohmann::json::exception& e) {
    throw rt::Error(std::string(e.what()));
  }
}

JsonTree* JsonTree::member(const std::string& name) {
  for (Member& m : members_)
    if (m.name == name) return &m.value;
  return nullptr;
}

const JsonTree* JsonTree::member(const std::string& name) const {
  return const_cast<JsonTree*>(this)->member(name);
}

void JsonTree::setMember(const std::string& name, JsonTree value) {
  if (JsonTree* existing = member(name)) {
    *existing = std::move(value);
    return;
  }
  members_.push_back(Member{name, std::move(value)});
}

std::string JsonTree::dump(int indent, bool useTabs) const {
  return JsonTreeBuilder::to(*this).dump(indent, useTabs ? '\t' : ' ', false,
                                         nlohmann::json::error_handler_t::replace);
}

std::string JsonTree::toText() const { return kind_ == Kind::String ? string_ : dump(); }

}  // namespace platform
