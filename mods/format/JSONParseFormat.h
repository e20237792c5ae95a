#pragma once
// JSON assets. An append splices the inserted object's members into the base
// object as text (the base keeps its layout); a merge applies each entry of
// a merge file ({"merge": [{"target": path, "payload": value}, ...]}) to the
// parsed base and writes the whole document back.
#include <functional>
#include <optional>
#include <vector>

#include "mods/format/BaseParseFormat.h"
#include "platform/json/JsonTree.h"

namespace mods {

class JSONParseFormat : public BaseParseFormat {
  GX_CLASS(JSONParseFormat, BaseParseFormat)
 public:
  using Json = platform::JsonTree;
  // Asked for each member name and value; what it gives is written instead.
  using Replacer = std::function<Json(const std::string& name, const Json& value)>;

  void construct() { format = TextFileFormat::JSON; }
  void construct(std::optional<std::string> space0, Replacer replacer0) {
    format = TextFileFormat::JSON;
    space = std::move(space0);
    replacer = std::move(replacer0);
  }

  struct PathElement {
    std::string value;
    std::vector<int32_t> arrayIndeces;
  };
  struct Descent {
    std::string target;
    Json* parent = nullptr;
    int32_t arrIndex = -1;
    Json* next = nullptr;
  };

  Json parse(const std::string& text) const { return Json::parse(text); }
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string print(const Json& value) const;

  void _mergeJson(Json& document, const Json& entry, const std::string& id) const;
  static std::string _targSigElementToString(const PathElement& element);
  void _inject(Json* parent, const std::string& name, int32_t position, const Json& payload,
               const std::string& path) const;
  Json _mergeObjects(Json base, const Json& payload, const std::string& path = "") const;
  static bool isPrimitive(const Json& value) { return value.isPrimitive(); }
  std::optional<Descent> _descend(Json* current, const PathElement& element, const std::string& path) const;
  static std::vector<PathElement> _getTargetSignature(const std::optional<std::string>& target);

 private:
  std::string printAs(const Json& value) const;

  // Blanks or tabs: the writer indents nested values by them; none: compact.
  std::optional<std::string> space;
  Replacer replacer;
};

}  // namespace mods
