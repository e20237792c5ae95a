#pragma once
// What the caller of Modkit::init gives. dirs and extensionMap are shared
// handles that the loader changes in place; an absent option differs from an
// empty one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mods/ModkitError.h"
#include "mods/backends/Framework.h"
#include "mods/backends/ModkitAssetLibrary.h"

namespace mods {

struct ModkitOptions {
  std::function<void(const ModkitError&)> errorCallback;
  std::string modRoot;
  // Mod folder names relative to modRoot, in priority order; init replaces
  // each by its joined path.
  std::shared_ptr<Util::Folders> dirs;
  std::optional<std::string> apiVersion;
  std::optional<std::vector<std::optional<std::string>>> modVersions;
  std::optional<Framework> framework;
  std::shared_ptr<ParseRules> parseRules;
  std::optional<std::vector<std::string>> ignoredFiles;
  rt::Value customBackend;
  std::shared_ptr<ExtensionMap> extensionMap;
};

}  // namespace mods
