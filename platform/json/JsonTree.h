#pragma once
// A JSON document as an editable tree, for texts that are read, changed and
// written back (the mod loader's JSON merges). Unlike JsonReader's values,
// numbers keep the kind they were written in (1 stays an integer, 2.0 a
// float) and objects keep their members in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonTree {
 public:
  enum class Kind { Null, Bool, Int, UInt, Float, String, Array, Object };
  struct Member;

  // Deeper texts count as unreadable: the tree's walks recurse.
  static constexpr int MAX_DEPTH = 512;

  // Raises rt::Error with the parser's message.
  static JsonTree parse(std::string_view text);

  Kind kind() const { return kind_; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isNull() const { return kind_ == Kind::Null; }
  // Text, number or boolean.
  bool isPrimitive() const { return kind_ != Kind::Null && kind_ != Kind::Array && kind_ != Kind::Object; }

  std::vector<JsonTree>& items() { return items_; }
  const std::vector<JsonTree>& items() const { return items_; }
  std::vector<Member>& members() { return members_; }
  const std::vector<Member>& members() const { return members_; }
  // The member of an object, or null when there is none.
  JsonTree* member(const std::string& name);
  const JsonTree* member(const std::string& name) const;
  // Sets the member (a new one goes last).
  void setMember(const std::string& name, JsonTree value);

  // Compact without indent; otherwise each nested value on its own line,
  // indented by that many blanks (or tabs when useTabs).
  std::string dump(int indent = -1, bool useTabs = false) const;
  // The text form: a string's own text, anything else its JSON text.
  std::string toText() const;

 private:
  friend class JsonTreeBuilder;
  friend class JsonTreeWriter;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  double float_ = 0;
  std::string string_;
  std::vector<JsonTree> items_;
  std::vector<Member> members_;
};

struct JsonTree::Member {
  std::string name;
  JsonTree value;
};

}  // namespace platform
