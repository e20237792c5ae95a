#pragma once
// The mod file index: which files the mod folders provide and their asset
// types (by extension), which mod file stands for an asset (the last listed
// folder that holds it wins), direct reads from one folder, and the merge and
// append step over a text. It owns the back end, hands itself to it, and
// forwards the plain asset operations to it.
//
// Mod folders are outside input: every lookup goes through ModFolder, so no
// id leads out of its folder. File tests ask the file system on every call;
// the type index is built once, at construction.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mods/backends/IBackend.h"
#include "mods/fs/ModFolder.h"
#include "mods/util/Util.h"
#include "runtime/ClassBuilder.h"

namespace mods {

class ParseRules;

// Lower-case extension (no dot) to a ModkitAssetType.
using ExtensionMap = std::map<std::string, std::string>;

struct ModkitAssetLibraryOptions {
  rt::Ref<IBackend> backend;
  std::shared_ptr<Util::Folders> dirs;
  std::shared_ptr<ParseRules> parseRules;
  std::optional<std::vector<std::string>> ignoredFiles;
  std::shared_ptr<ExtensionMap> extensionMap;
};

class ModkitAssetLibrary : public rt::Object {
  GX_CLASS(ModkitAssetLibrary, rt::Object)
 public:
  void construct(const ModkitAssetLibraryOptions& options);

  void init();
  void initExtensions();
  void _extensionSet(const std::string& ext, const std::string& type);
  std::string getExtensionType(const std::string& ext) const;
  void initMod(const std::optional<std::string>& folder);
  bool _checkExists(const std::string& id) const;
  bool check(const std::string& id, const std::optional<std::string>& type = {}) const;
  std::optional<std::string> getType(const std::string& id) const;
  bool checkDirectly(const std::string& id, const std::string& folder = "") const;
  std::string file(const std::string& id, const std::string& folder = "") const;
  std::optional<std::string> getTextDirectly(const std::string& id, const std::string& folder = "") const;
  std::string mergeAndAppendText(const std::string& id, const std::string& text) const;
  std::vector<std::string> listModFiles(const std::optional<std::string>& type = {}) const;

  bool exists(const std::string& id);
  std::optional<std::string> getText(const std::string& id);
  std::optional<std::string> getPath(const std::string& id);
  rt::Ref<platform::ByteArray> getBytes(const std::string& id);
  std::vector<std::string> list(const std::optional<std::string>& type = {});

  // The back end's destroy, then the index lets go of everything; later
  // calls answer "not there".
  void destroy();

  const rt::Ref<IBackend>& backend() const { return backend_; }
  // The type index: path relative to its mod folder to type.
  const std::unordered_map<std::string, std::string>& typeIndex() const { return type_; }
  const std::shared_ptr<Util::Folders>& dirs() const { return dirs_; }

 private:
  const ModFolder& folderOf(const std::string& path) const;
  std::string relative(const std::string& id) const;

  rt::Ref<IBackend> backend_;
  std::unordered_map<std::string, std::string> type_;
  std::shared_ptr<Util::Folders> dirs_;
  std::vector<std::string> ignoredFiles_;
  std::shared_ptr<ParseRules> parseRules_;
  std::shared_ptr<ExtensionMap> extensions_;
  // One guard per mod folder path (its resolved form is worked out once).
  mutable std::map<std::string, ModFolder, std::less<>> folders_;
};

}  // namespace mods
