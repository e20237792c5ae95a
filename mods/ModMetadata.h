#pragma once
// What the mod loader knows of one mod folder: its "_modkit_meta.json"
// fields and declared versions, and what the loader adds (its name, icon
// bytes and mod pack).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mods/ModPack.h"
#include "mods/util/SemanticVersion.h"

namespace mods {

class ModMetadata : public rt::Object {
  GX_CLASS(ModMetadata, rt::Object)
 public:
  std::string id;
  rt::Ref<SemanticVersion> apiVersion;
  rt::Ref<SemanticVersion> modVersion;
  std::optional<std::vector<uint8_t>> icon;
  bool isModPack = false;
  std::optional<ModPack> modPack;

  void construct() {}

  // JSON with four-blank indentation; versions in their canonical form.
  std::string toJsonStr() const;
  // Null when the text is not a JSON object with two parsing versions (after
  // a report). path names the file in the report of invalid JSON.
  static rt::Ref<ModMetadata> fromJsonStr(const std::string& text, const std::string& path = "_modkit_meta.json");

 private:
  std::string title;
  std::string description;
  std::string author;
  std::string license;
  std::string licenseRef;
  std::map<std::string, std::string> metaData;
};

}  // namespace mods
