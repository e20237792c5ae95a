#pragma once
// The mod loader's entry: init reads each listed mod folder's metadata,
// checks the versions it declares, hands the folders to the asset system and
// expands mod packs; and the problem reports every part of the loader makes.
//
// Mod folders are outside input: a broken or unreadable metadata, icon or
// pack file is reported and the folder loads without metadata; pack entries
// that are not one folder name are refused; pack expansion ends (a folder
// list seen before in one init, or more than eight levels, is reported).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mods/ModMetadata.h"
#include "mods/ModkitOptions.h"
#include "mods/fs/SysFileSystem.h"

namespace mods {

class Modkit {
 public:
  using ErrorCallback = std::function<void(const ModkitError&)>;

  // Receives every report; without one, each report is one diagnostic line.
  static ErrorCallback& onError();
  // The index listModFiles consults; nothing sets it.
  static rt::Ref<ModkitAssetLibrary>& library();

  static std::vector<rt::Ref<ModMetadata>> init(ModkitOptions& options);
  static std::vector<std::string> getDefaultIgnoreList();
  static std::vector<rt::Ref<ModMetadata>> scan(const std::string& modRoot,
                                                const std::optional<std::string>& apiVersion = "*.*.*",
                                                const ErrorCallback& errorCallback = {});
  static SysFileSystem getFileSystem() { return SysFileSystem(); }
  static rt::Ref<ModMetadata> getMetadata(const std::string& path);
  static std::vector<std::string> listModFiles(const std::optional<std::string>& type = {});
  static void initModPack(ModkitOptions& options);
  static std::optional<ModPack> getModPack(const std::optional<std::string>& text);

  static void error(const std::string& code, const std::string& message, const std::optional<std::string>& origin = {});
  static void warning(const std::string& code, const std::string& message,
                      const std::optional<std::string>& origin = {});
  static void notice(const std::string& code, const std::string& message, const std::optional<std::string>& origin = {});

  // Back to the start: no callback, no index, no captured game library, the
  // asset system's index destroyed (tests).
  static void reset();

 private:
  struct Expansion;
  static std::vector<rt::Ref<ModMetadata>> initWith(ModkitOptions& options, Expansion& expansion);
  static void initModPackWith(ModkitOptions& options, Expansion& expansion);
  static void report(ModkitErrorType severity, const std::string& code, const std::string& message,
                     const std::optional<std::string>& origin);
};

}  // namespace mods
