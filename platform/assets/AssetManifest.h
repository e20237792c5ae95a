#pragma once
// A library's manifest: the JSON file that names a library, the class that
// implements it and its asset entries. "assets" is a JSON array of entry
// records, or, when "version" is at most 2, a string holding the save
// text format's serialization of that array (read through the unserializer
// the start-up plugs in: the text format lives above this layer).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace platform {

class AssetManifest : public rt::Object {
  GX_CLASS(AssetManifest, rt::Object)
 public:
  struct Entry {
    std::string id;
    std::optional<std::string> path;
    std::vector<std::string> pathGroup;
    int32_t size = 100;
    std::string type;
    bool preload = false;
    std::string className;
  };

  std::optional<std::string> name;
  std::optional<std::string> libraryType;
  std::vector<std::string> libraryArgs;
  std::optional<double> version;
  std::vector<Entry> assets;
  // The folder the entries' paths are relative to: the manifest's folder,
  // joined with the manifest's own "rootPath" when it has one.
  std::string rootPath;

  void construct() {}

  // Null for a null or empty text, and for text that is no manifest (with
  // the reason as one diagnostic line).
  static rt::Ref<AssetManifest> parse(const std::optional<std::string>& text, const std::string& rootPath);

  // Reads the save text format's serialization of a value; raises on text it
  // cannot read.
  using TextUnserializer = std::function<rt::Value(const std::string& text)>;
  static void setTextUnserializer(TextUnserializer reader);
};

}  // namespace platform
