#include "platform/json/JsonTree.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/json/JsonErrorText.h"
#include "runtime/Error.h"

namespace platform {

using Ordered = nlohmann::ordered_json;

// Builds our tree straight from the parser's events, with no intermediate
// document. A repeated member name keeps its first place and takes the last
// value, as nlohmann's own reading does.
class JsonTreeBuilder : public nlohmann::json_sax<Ordered> {
 public:
  using string_t = Ordered::string_t;

  JsonTree take() { return std::move(root_); }

  bool null() override { place(); return true; }
  bool boolean(bool v) override { JsonTree& t = place(); t.kind_ = JsonTree::Kind::Bool; t.bool_ = v; return true; }
  bool number_integer(number_integer_t v) override {
    JsonTree& t = place();
    t.kind_ = JsonTree::Kind::Int;
    t.int_ = v;
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    JsonTree& t = place();
    t.kind_ = JsonTree::Kind::UInt;
    t.uint_ = v;
    return true;
  }
  bool number_float(number_float_t v, const string_t&) override {
    JsonTree& t = place();
    t.kind_ = JsonTree::Kind::Float;
    t.float_ = v;
    return true;
  }
  bool string(string_t& v) override {
    JsonTree& t = place();
    t.kind_ = JsonTree::Kind::String;
    t.string_ = std::move(v);
    return true;
  }
  bool binary(binary_t&) override { place(); return true; }
  bool start_object(std::size_t) override { return open(JsonTree::Kind::Object); }
  bool start_array(std::size_t) override { return open(JsonTree::Kind::Array); }
  bool end_object() override { open_.pop_back(); return true; }
  bool end_array() override { open_.pop_back(); return true; }
  bool key(string_t& name) override {
    Frame& f = open_.back();
    std::vector<JsonTree::Member>& members = f.node->members_;
    if (!f.index && members.size() >= kIndexFrom) {
      f.index = std::make_unique<std::unordered_map<std::string, size_t>>();
      for (size_t i = 0; i < members.size(); ++i) f.index->emplace(members[i].name, i);
    }
    f.repeated = SIZE_MAX;
    if (f.index) {
      const auto [at, added] = f.index->emplace(name, members.size());
      if (!added) f.repeated = at->second;
    } else {
      for (size_t i = 0; i < members.size() && f.repeated == SIZE_MAX; ++i)
        if (members[i].name == name) f.repeated = i;
    }
    if (f.repeated == SIZE_MAX) members.push_back(JsonTree::Member{std::move(name), JsonTree()});
    return true;
  }
  // The place and the parser's reason, in the one form of JSON errors.
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    errorPosition = position;
    errorReason = json::reasonOf(e.what(), token);
    return false;
  }

  bool depthExceeded = false;
  std::size_t errorPosition = 0;  // the bytes read, the offending one included
  std::string errorReason;

 private:
  // Past this many members a name lookup goes through a hash index.
  static constexpr size_t kIndexFrom = 16;

  struct Frame {
    JsonTree* node;
    size_t repeated = SIZE_MAX;  // the member a repeated name writes again
    std::unique_ptr<std::unordered_map<std::string, size_t>> index;
  };

  // The value the next event fills: the root, the open array's new item or
  // the open object's member named by the last key.
  JsonTree& place() {
    if (open_.empty()) return root_;
    Frame& f = open_.back();
    if (f.node->kind_ == JsonTree::Kind::Array) return f.node->items_.emplace_back();
    JsonTree& slot = f.repeated == SIZE_MAX ? f.node->members_.back().value : f.node->members_[f.repeated].value;
    slot = JsonTree();
    return slot;
  }

  // The open containers' pointers stay valid: only the innermost one grows.
  bool open(JsonTree::Kind kind) {
    if (open_.size() >= size_t(JsonTree::MAX_DEPTH)) {
      depthExceeded = true;
      return false;
    }
    JsonTree& t = place();
    t.kind_ = kind;
    open_.push_back(Frame{&t, SIZE_MAX, nullptr});
    return true;
  }

  JsonTree root_;
  std::vector<Frame> open_;
};

// Writes our tree in nlohmann's layout without converting it to nlohmann's
// tree first: the containers here, every name and primitive by nlohmann's own
// serializer (its escaping, its number forms), all into one text.
class JsonTreeWriter {
 public:
  JsonTreeWriter(std::string& out, int indent, char indentChar)
      : out_(out),
        serializer_(nlohmann::detail::output_adapter<char, std::string>(out), indentChar,
                    nlohmann::json::error_handler_t::replace),
        pretty_(indent >= 0),
        step_(pretty_ ? unsigned(indent) : 0),
        indent_(512, indentChar) {}

  void write(const JsonTree& t, unsigned current = 0) {
    switch (t.kind_) {
      case JsonTree::Kind::Null: primitive(Ordered()); return;
      case JsonTree::Kind::Bool: primitive(Ordered(t.bool_)); return;
      case JsonTree::Kind::Int: primitive(Ordered(t.int_)); return;
      case JsonTree::Kind::UInt: primitive(Ordered(t.uint_)); return;
      case JsonTree::Kind::Float: primitive(Ordered(t.float_)); return;
      case JsonTree::Kind::String: primitive(Ordered(t.string_)); return;
      case JsonTree::Kind::Array:
        container(t.items_, '[', ']', current, [&](const JsonTree& item, unsigned inner) { write(item, inner); });
        return;
      case JsonTree::Kind::Object:
        container(t.members_, '{', '}', current, [&](const JsonTree::Member& m, unsigned inner) {
          primitive(Ordered(m.name));
          out_ += pretty_ ? ": " : ":";
          write(m.value, inner);
        });
        return;
    }
  }

 private:
  void primitive(const Ordered& value) { serializer_.dump(value, false, false, 0); }

  template <typename Entry, typename WriteEntry>
  void container(const std::vector<Entry>& entries, char open, char close, unsigned current, WriteEntry entry) {
    out_ += open;
    if (entries.empty()) {
      out_ += close;
      return;
    }
    const unsigned inner = current + step_;
    // nlohmann's indent text starts at 512 characters and doubles with blanks.
    if (pretty_ && indent_.size() < inner) indent_.resize(std::max(indent_.size() * 2, size_t(inner)), ' ');
    if (pretty_) out_ += '\n';
    for (size_t i = 0; i < entries.size(); ++i) {
      if (pretty_) out_.append(indent_, 0, inner);
      entry(entries[i], inner);
      if (i + 1 < entries.size()) out_ += pretty_ ? ",\n" : ",";
    }
    if (pretty_) {
      out_ += '\n';
      out_.append(indent_, 0, current);
    }
    out_ += close;
  }

  std::string& out_;
  nlohmann::detail::serializer<Ordered> serializer_;
  const bool pretty_;
  const unsigned step_;
  std::string indent_;
};

JsonTree JsonTree::parse(std::string_view text) {
  JsonTreeBuilder builder;
  bool ok = false;
  try {
    ok = Ordered::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    throw rt::Error(json::invalidAt(text, 0, json::reasonOf(e.what(), "")));
  }
  if (builder.depthExceeded)
    throw rt::Error(json::invalidAt(text, json::depthOverflowAt(text, MAX_DEPTH),
                                    "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels"));
  if (!ok) throw rt::Error(json::invalidAt(text, builder.errorPosition > 0 ? builder.errorPosition - 1 : 0,
                                           builder.errorReason));
  if (std::string error = json::textAfterNul(text); !error.empty()) throw rt::Error(error);
  return builder.take();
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
  std::string out;
  JsonTreeWriter(out, indent, useTabs ? '\t' : ' ').write(*this);
  return out;
}

std::string JsonTree::toText() const { return kind_ == Kind::String ? string_ : dump(); }

}  // namespace platform
