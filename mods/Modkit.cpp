/*
 * Loads mods: it turns folder names into checked metadata, hands the folders to the asset layer
 * and expands mod packs. init() runs initWith(), which reads and checks each folder, sets up
 * ModkitAssets and, when the assets contain a pack file, calls initModPackWith(); that replaces
 * the folder list and runs initWith() again. scan() only reads and checks metadata. Problems go
 * through report() to one shared callback, which init() and scan() set before anything else. A
 * version conflict is reported but does not keep a mod out.
 */
#include "mods/Modkit.h"

#include <set>

#include "mods/backends/ModkitAssets.h"
#include "mods/backends/PlatkitBackend.h"
#include "mods/fs/ModkitFileSystem.h"
#include "mods/util/Util.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace mods {

namespace {

// Bounds the recursion between initWith() and initModPackWith().
constexpr int kMaxPackDepth = 8;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDrivePrefix(const std::string& text) {
  return text.size() >= 3 && isLetter(text[0]) && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

// The entry as the pack file wrote it.
std::string packEntry(const std::string& name, const std::string& version) {
  // getModPack() fills in "*.*.*" when an entry names no version, so that pattern is left off
  // again: "a" stays "a", and "a" with "1.0.0" becomes "a:1.0.0".
  return version == "*.*.*" ? name : name + ":" + version;
}

// A pack entry names one folder inside the mod root, nothing else ("C:\\x"
// splits into the folder "C" and the version "\\x", so the entry as written
// is tested for a drive prefix too).
bool isFolderName(const std::string& name, const std::string& version) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the zero byte in the search set; without it the string would end
  // before that character.
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
  return !isDrivePrefix(name) && !isDrivePrefix(packEntry(name, version));
}

std::string joined(const std::vector<std::string>& names) { return Util::uJoin(names, ", "); }

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Reads a mod file that exists; a read that fails is reported.
template <class Read>
bool readModFile(const std::string& path, Read read) {
  try {
    read();
    // True means that nothing was thrown, not that there is content: the reader may still have
    // left its optional empty, which the callers check or pass on.
    return true;
  } catch (const std::exception& e) {
    Modkit::error("read_mod_file", "Could not read mod file " + quote(path) + ": " + e.what());
    return false;
  }
}

// The API check of init and scan, reported with the origin.
void checkApi(const ModMetadata& meta, const std::string& name, const SemanticVersion& api,
              const std::string& apiShown, const std::string& origin) {
  // A score below 3 counts as a conflict, here and for the pack patterns in initWith(). The
  // pre-release warning is reached only when this test passes, so a mod gets one of the two
  // reports at most.
  if (meta.apiVersion->checkCompatibility(api) < 3) {
    Modkit::error("version_conflict_api", "Mod " + quote(name) + " was built for incompatible API version " +
                                              meta.apiVersion->toString() + ", current API version is " + apiShown,
                  origin);
  } else if (api.major == 0 && meta.apiVersion->minor != api.minor) {
    Modkit::warning("version_prerelease_api",
                    "Modding API is in pre-release, some things might have changed!\nMod " + quote(name) +
                        " was built for API version " + meta.apiVersion->toString() + ", current API version is " +
                        api.toString(),
                    origin);
  }
}

}  // namespace

// The folder lists one init expanded, and how deep it is in packs.
struct Modkit::Expansion {
  // Lists are compared by content and order. The same folders in another order count as new, and
  // then the depth limit is what ends the chain.
  std::set<std::vector<std::optional<std::string>>> seen;
  int depth = 0;
};

Modkit::ErrorCallback& Modkit::onError() {
  // Allocated once and never deleted, so the reference stays usable while other static objects are
  // destroyed at exit.
  static auto* callback = new ErrorCallback();
  return *callback;
}

rt::Ref<ModkitAssetLibrary>& Modkit::library() {
  static auto* index = new rt::Ref<ModkitAssetLibrary>();
  return *index;
}

void Modkit::report(ModkitErrorType severity, const std::string& code, const std::string& message,
                    const std::optional<std::string>& origin) {
  const std::string from = origin.value_or("unknown");
  // Without a callback the report goes to the trace instead of being dropped.
  if (!onError()) {
    GX_TRACE(std::string("Modkit ") + toString(severity) + " " + code + ": " + message);
    return;
  }
  onError()(*rt::New<ModkitError>(severity, code, message, from));
}

void Modkit::error(const std::string& code, const std::string& message, const std::optional<std::string>& origin) {
  report(ModkitErrorType::ERROR, code, message, origin);
}

void Modkit::warning(const std::string& code, const std::string& message, const std::optional<std::string>& origin) {
  report(ModkitErrorType::WARNING, code, message, origin);
}

void Modkit::notice(const std::string& code, const std::string& message, const std::optional<std::string>& origin) {
  report(ModkitErrorType::NOTICE, code, message, origin);
}

std::vector<rt::Ref<ModMetadata>> Modkit::init(ModkitOptions& options) {
  Expansion expansion;
  // The list is copied before initWith() turns its names into paths, because packs name bare
  // folders. A pack that lists just the folders it was loaded from is thus recognised at once.
  if (options.dirs) expansion.seen.insert(*options.dirs);
  return initWith(options, expansion);
}

std::vector<rt::Ref<ModMetadata>> Modkit::initWith(ModkitOptions& options, Expansion& expansion) {
  onError() = options.errorCallback;
  const std::string root = options.modRoot;
  // This is the caller's own list when there is one, so the paths joined in below show up in
  // options.dirs as well.
  std::shared_ptr<Util::Folders> dirs = options.dirs ? options.dirs : std::make_shared<Util::Folders>();
  const std::string apiText = options.apiVersion && !options.apiVersion->empty() ? *options.apiVersion : "*.*.*";
  rt::Ref<SemanticVersion> api;
  try {
    api = SemanticVersion::fromString(apiText);
  } catch (const rt::Error& e) {
    error("parse_api_version", std::string("Error parsing api version: (") + e.what() + ")", "init");
    return {};
  }
  std::vector<rt::Ref<SemanticVersion>> wanted;
  if (options.modVersions)
    for (const auto& text : *options.modVersions) {
      try {
        wanted.push_back(SemanticVersion::fromString(text.value_or("")));
      } catch (const rt::Error& e) {
        error("param_mod_version",
              std::string("There was an error with one of the mod version patterns you provided: ") + e.what(), "init");
        wanted.push_back(SemanticVersion::fromString("*.*.*"));
      }
    }
  std::vector<rt::Ref<ModMetadata>> result;
  const size_t count = dirs->size();
  for (size_t i = 0; i < count; ++i) {
    if (!(*dirs)[i]) continue;
    // Copied first, because the next line overwrites the entry with the joined path while the id
    // and the reports need the bare name.
    const std::string name = *(*dirs)[i];
    (*dirs)[i] = Util::pathJoin(root, name);
    rt::Ref<ModMetadata> meta = getMetadata(*(*dirs)[i]);
    // The folder is missing from the result but its path stays in dirs, so ModkitAssets still
    // receives it.
    if (!meta) continue;
    meta->id = name;
    checkApi(*meta, name, *api, apiText, "init");
    // There may be fewer patterns than folders; the folders past the end of the patterns are not
    // checked against one.
    if (i < wanted.size() && wanted[i] && wanted[i]->checkCompatibility(*meta->modVersion) < 3)
      error("version_conflict_mod", "Mod pack wants version " + wanted[i]->toString() + " of mod(" + meta->id +
                                        "), found incompatible version " + meta->modVersion->toString() + " instead",
            "init");
    result.push_back(meta);
  }
  // Has to come before the pack test, which looks for the pack file through the assets set up
  // here.
  ModkitAssets::init(ModkitAssetsOptions{options.framework, options.customBackend, dirs, options.parseRules,
                                         options.ignoredFiles, options.extensionMap});
  if (ModkitAssets::exists("_modkit_pack.txt")) initModPackWith(options, expansion);
  // Holds the metadata of the folders this call was given; the list that a nested initWith()
  // returns for a pack's folders is not added.
  return result;
}

void Modkit::initModPack(ModkitOptions& options) {
  // Starts with an empty record, so a pack naming the same folders as options.dirs is still
  // expanded once.
  Expansion expansion;
  initModPackWith(options, expansion);
}

void Modkit::initModPackWith(ModkitOptions& options, Expansion& expansion) {
  auto pack = getModPack(ModkitAssets::getText("_modkit_pack.txt"));
  if (!pack) return;
  auto dirs = std::make_shared<Util::Folders>();
  std::vector<std::optional<std::string>> versions;
  // One index serves both lists, which getModPack() always fills in pairs.
  for (size_t i = 0; i < pack->mods.size(); ++i) {
    if (!isFolderName(pack->mods[i], pack->versions[i])) {
      error("invalid_mod_pack_entry",
            "Mod pack entry " + quote(packEntry(pack->mods[i], pack->versions[i])) + " is not a folder name; skipped");
      continue;
    }
    dirs->push_back(pack->mods[i]);
    // Pushed together with the folder, so skipping an invalid entry leaves names and patterns
    // aligned.
    versions.push_back(pack->versions[i]);
  }
  std::vector<std::string> names(dirs->size());
  for (size_t i = 0; i < dirs->size(); ++i) names[i] = *(*dirs)[i];
  // insert() reports false for a list that was expanded before. The depth starts at 0, so eight
  // nested expansions run and a ninth is refused.
  if (expansion.depth >= kMaxPackDepth || !expansion.seen.insert(*dirs).second) {
    error("mod_pack_cycle", "Mod pack expansion stopped: the folders (" + joined(names) +
                                ") are already being expanded, or packs nest more than " +
                                std::to_string(kMaxPackDepth) + " deep");
    return;
  }
  // options belongs to the caller, so after the call it holds the folders and patterns of the last
  // pack expanded, not the original ones.
  options.dirs = dirs;
  options.modVersions = versions;
  ++expansion.depth;
  initWith(options, expansion);
  // Only the depth is taken back; the list stays in seen and is not expanded a second time during
  // the same init.
  --expansion.depth;
}

std::optional<ModPack> Modkit::getModPack(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  ModPack pack;
  for (const std::string& entry : Util::uSplit(*text, ",")) {
    std::string name = entry;
    std::string version = "*.*.*";
    if (entry.find(':') != std::string::npos) {
      std::vector<std::string> parts = Util::uSplit(entry, ":");
      // "a:1.0.0" gives the name "a" and the version "1.0.0". An entry that does not split into
      // exactly two parts stays whole as the name, with the default version.
      if (parts.size() == 2) {
        name = parts[0];
        version = parts[1];
      }
    }
    pack.mods.push_back(name);
    pack.versions.push_back(version);
  }
  return pack;
}

rt::Ref<ModMetadata> Modkit::getMetadata(const std::string& path) {
  if (!ModkitFileSystem::exists(path)) {
    error("missing_mod", "Could not find mod directory: " + quote(path));
    return nullptr;
  }
  const std::string metaPath = Util::pathJoin(path, "_modkit_meta.json");
  const std::string iconPath = Util::pathJoin(path, "_modkit_icon.png");
  const std::string packPath = Util::pathJoin(path, "_modkit_pack.txt");
  rt::Ref<ModMetadata> meta;
  if (ModkitFileSystem::exists(metaPath)) {
    std::optional<std::string> text;
    // A file that exists but cannot be read drops the whole mod, whereas a missing metadata or
    // icon file only gives a warning.
    if (!readModFile(metaPath, [&] { text = ModkitFileSystem::getFileContent(metaPath); })) return nullptr;
    // A null result does not end the method here, so a missing icon is still reported before null
    // is returned at the end.
    if (text) meta = ModMetadata::fromJsonStr(*text, metaPath);
  } else {
    warning("missing_meta", "Could not find mod metadata file: " + quote(metaPath));
  }
  if (ModkitFileSystem::exists(iconPath)) {
    // The icon is read only when there is metadata to hold it.
    if (meta && !readModFile(iconPath, [&] { meta->icon = ModkitFileSystem::getFileBytes(iconPath); })) return nullptr;
  } else {
    warning("missing_icon", "Could not find mod icon file: " + quote(iconPath));
  }
  if (meta && ModkitFileSystem::exists(packPath)) {
    std::optional<std::string> text;
    if (!readModFile(packPath, [&] { text = ModkitFileSystem::getFileContent(packPath); })) return nullptr;
    // The pack file's presence alone sets the flag; modPack stays empty if the read gave no text.
    meta->isModPack = true;
    meta->modPack = getModPack(text);
  }
  return meta;
}

std::vector<rt::Ref<ModMetadata>> Modkit::scan(const std::string& modRoot, const std::optional<std::string>& apiVersion,
                                               const ErrorCallback& errorCallback) {
  onError() = errorCallback;
  rt::Ref<SemanticVersion> api;
  try {
    // Only an absent version takes the default here; unlike in initWith(), an empty text is parsed
    // as it stands.
    api = SemanticVersion::fromString(apiVersion.value_or("*.*.*"));
  } catch (const rt::Error& e) {
    error("parse_api_version", std::string("Error parsing api version: (") + e.what() + ")", "scan");
    return {};
  }
  // A mod root that is missing or is no folder gives an empty result without a report.
  if (!ModkitFileSystem::exists(modRoot) || !ModkitFileSystem::isDirectory(modRoot)) return {};
  auto names = ModkitFileSystem::readDirectory(modRoot);
  if (!names) return {};
  std::vector<rt::Ref<ModMetadata>> result;
  for (const std::string& name : *names) {
    const std::string path = modRoot + "/" + name;
    if (!ModkitFileSystem::isDirectory(path)) continue;
    rt::Ref<ModMetadata> meta = getMetadata(path);
    if (!meta) continue;
    meta->id = name;
    checkApi(*meta, name, *api, api->toString(), "scan");
    result.push_back(meta);
  }
  return result;
}

std::vector<std::string> Modkit::listModFiles(const std::optional<std::string>& type) {
  // Until a library has been set, the answer is an empty list.
  return library() ? library()->listModFiles(type) : std::vector<std::string>();
}

std::vector<std::string> Modkit::getDefaultIgnoreList() {
  return {"_modkit_meta.json", "_modkit_icon.png", "_modkit_pack.txt",
          "ASSET_LICENSE.txt", "CODE_LICENSE.txt", "LICENSE.txt"};
}

void Modkit::reset() {
  // The callback goes first, so a report made during the resets below would go to the trace and
  // not to the old callback.
  onError() = nullptr;
  library() = nullptr;
  ModkitAssets::reset();
  PlatkitBackend::reset();
}

}  // namespace mods
