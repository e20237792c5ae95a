/*
 * Builds a table from relative mod file path to asset type and answers lookups by combining it
 * with live file tests. construct links the back end, takes the options and runs init, which
 * completes the extension map before it scans a folder, since initMod types each file through that
 * map. Lookups across folders strip the assets prefix and then ask each folder's guard; merging
 * reads mod text through getTextDirectly. After destroy the back end and the folder list are gone,
 * and lookups over them find nothing.
 */
#include "mods/backends/ModkitAssetLibrary.h"

#include "mods/Modkit.h"
#include "mods/backends/ModkitAssetType.h"
#include "mods/format/ParseRules.h"
#include "mods/fs/ModkitFileSystem.h"
#include "platform/assets/AssetLibrary.h"
#include "runtime/TextCase.h"

namespace mods {

namespace {

struct ExtensionRow {
  const char* ext;
  const char* type;
};

constexpr ExtensionRow kDefaultExtensions[] = {
    {"mp3", ModkitAssetType::AUDIO_GENERIC}, {"ogg", ModkitAssetType::AUDIO_GENERIC},
    {"wav", ModkitAssetType::AUDIO_GENERIC}, {"jpg", ModkitAssetType::IMAGE},
    {"png", ModkitAssetType::IMAGE},         {"gif", ModkitAssetType::IMAGE},
    {"tga", ModkitAssetType::IMAGE},         {"bmp", ModkitAssetType::IMAGE},
    {"tif", ModkitAssetType::IMAGE},         {"tiff", ModkitAssetType::IMAGE},
    {"txt", ModkitAssetType::TEXT},          {"xml", ModkitAssetType::TEXT},
    {"json", ModkitAssetType::TEXT},         {"csv", ModkitAssetType::TEXT},
    {"tsv", ModkitAssetType::TEXT},          {"mpf", ModkitAssetType::TEXT},
    {"tsx", ModkitAssetType::TEXT},          {"tmx", ModkitAssetType::TEXT},
    {"vdf", ModkitAssetType::TEXT},          {"ttf", ModkitAssetType::FONT},
    {"otf", ModkitAssetType::FONT},
};

std::string extensionOf(const std::string& file) {
  // Only the text after the last dot counts: "a/Pic.min.PNG" gives "png". A name without a dot
  // gives empty text, for which the defaults hold no type.
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : rt::toLowerCase(file.substr(dot + 1));
}

}  // namespace

void ModkitAssetLibrary::construct(const ModkitAssetLibraryOptions& options) {
  backend_ = options.backend;
  // The link is set before clearCache, so the back end can already reach its index there, though
  // the type table is still unbuilt.
  if (backend_) backend_->setModkitLibrary(this);
  dirs_ = options.dirs;
  parseRules_ = options.parseRules;
  ignoredFiles_ = options.ignoredFiles.value_or(std::vector<std::string>());
  extensions_ = options.extensionMap;
  if (backend_) backend_->clearCache();
  init();
}

void ModkitAssetLibrary::init() {
  type_.clear();
  initExtensions();
  if (!parseRules_) parseRules_ = ParseRules::getDefault();
  if (!dirs_) return;
  for (const auto& folder : *dirs_) initMod(folder);
}

void ModkitAssetLibrary::initExtensions() {
  if (!extensions_) extensions_ = std::make_shared<ExtensionMap>();
  for (const ExtensionRow& row : kDefaultExtensions) _extensionSet(row.ext, row.type);
}

void ModkitAssetLibrary::_extensionSet(const std::string& ext, const std::string& type) {
  // emplace leaves an existing key alone, so the caller's entries beat the defaults: with "xml"
  // already mapped to BYTES, the TEXT row changes nothing. New rows land in the caller's own
  // shared map.
  extensions_->emplace(ext, type);
}

std::string ModkitAssetLibrary::getExtensionType(const std::string& ext) const {
  if (!extensions_) return ModkitAssetType::BYTES;
  // Keys must be lower case to be found, since the lookup lowers ext first; an unlisted extension
  // counts as BYTES.
  auto it = extensions_->find(rt::toLowerCase(ext));
  return it == extensions_->end() ? std::string(ModkitAssetType::BYTES) : it->second;
}

void ModkitAssetLibrary::initMod(const std::optional<std::string>& folder) {
  if (!folder || !ModkitFileSystem::exists(*folder)) return;
  auto failed = [&](const std::string& why) {
    Modkit::error("index_mod_failed", "ModAssetLibrary._initMod(" + *folder + ") failed : " + why);
  };
  // An unreadable folder is reported and skipped, so the other folders are still indexed.
  if (ModkitFileSystem::isDirectory(*folder) && !ModkitFileSystem::readDirectory(*folder)) {
    failed("the folder cannot be opened");
    return;
  }
  std::vector<std::string> files;
  try {
    files = ModkitFileSystem::readDirectoryRecursive(*folder);
  } catch (const std::exception& e) {
    failed(e.what());
    return;
  }
  // The reference stays valid while folders_ grows, because std::map never moves its nodes.
  const ModFolder& guard = folderOf(*folder);
  // The key is relative to the folder, so the same path in two folders shares one entry; the guard
  // is asked about the joined path.
  for (const std::string& file : files)
    if (guard.listable(Util::pathJoin(*folder, file))) type_[file] = getExtensionType(extensionOf(file));
}

std::string ModkitAssetLibrary::relative(const std::string& id) const {
  return backend_ ? backend_->stripAssetsPrefix(id) : Util::stripAssetsPrefix(id);
}

const ModFolder& ModkitAssetLibrary::folderOf(const std::string& path) const {
  return folders_.try_emplace(path, path).first->second;
}

bool ModkitAssetLibrary::_checkExists(const std::string& id) const {
  for (const std::string& ignored : ignoredFiles_)
    if (ignored == id) return false;
  if (!dirs_) return false;
  const std::string rel = relative(id);
  for (const auto& d : *dirs_)
    if (d && folderOf(*d).find(rel)) return true;
  return false;
}

bool ModkitAssetLibrary::check(const std::string& id, const std::optional<std::string>& type) const {
  // File presence is tested first, live; the type comes from the table built at init. A file added
  // later therefore passes an untyped or BYTES check but fails a TEXT one.
  if (!_checkExists(id)) return false;
  if (!type || *type == ModkitAssetType::BYTES) return true;
  auto it = type_.find(Util::stripAssetsPrefix(id));
  if (it == type_.end()) return false;
  // A file of unlisted extension is stored as BYTES and matches whichever type is asked.
  return it->second == *type || it->second == ModkitAssetType::BYTES;
}

std::optional<std::string> ModkitAssetLibrary::getType(const std::string& id) const {
  if (!_checkExists(id)) return std::nullopt;
  auto it = type_.find(relative(id));
  if (it == type_.end()) return std::nullopt;
  return it->second;
}

bool ModkitAssetLibrary::checkDirectly(const std::string& id, const std::string& folder) const {
  const std::string rel = Util::stripAssetsPrefix(id);
  if (!ModFolder::isSafeRelative(rel)) return false;
  if (folder.empty()) return ModkitFileSystem::exists(rel);
  const std::string path = folder + "/" + rel;
  return ModkitFileSystem::exists(path) && folderOf(folder).contains(path);
}

std::string ModkitAssetLibrary::file(const std::string& id, const std::string& folder) const {
  const std::string rel = Util::stripAssetsPrefix(id);
  if (!folder.empty()) return Util::pathJoin(folder, rel);
  std::string answer;
  if (!dirs_) return answer;
  // No early exit: a later folder overwrites the answer. With folders a and b both holding x.png,
  // b's path is returned; with no match the answer is empty.
  for (const auto& d : *dirs_)
    if (d)
      if (auto found = folderOf(*d).find(rel)) answer = *found;
  return answer;
}

std::optional<std::string> ModkitAssetLibrary::getTextDirectly(const std::string& id, const std::string& folder) const {
  std::optional<std::vector<uint8_t>> bytes;
  if (checkDirectly(id, folder)) {
    const std::string path = file(id, folder);
    if (!ModkitFileSystem::exists(path)) return std::nullopt;
    try {
      bytes = ModkitFileSystem::getFileBytes(path);
    } catch (const std::exception& e) {
      Modkit::error("read_mod_file", "Could not read mod file \"" + path + "\": " + e.what());
      // A failed read ends here with no text; the back end is asked only when checkDirectly says
      // no.
      return std::nullopt;
    }
  } else if (backend_) {
    if (rt::Ref<platform::ByteArray> b = backend_->getBytes(id)) bytes = b->bytes;
  }
  if (!bytes) return std::nullopt;
  return platform::AssetLibrary::decodeText(*bytes);
}

std::string ModkitAssetLibrary::mergeAndAppendText(const std::string& id, const std::string& text) const {
  Util::ModTextReader reader = [this](const std::string& path, const std::string& folder) {
    return getTextDirectly(path, folder);
  };
  return Util::mergeAndAppendText(text, id, dirs_ ? *dirs_ : Util::Folders(), reader, parseRules_);
}

std::vector<std::string> ModkitAssetLibrary::listModFiles(const std::optional<std::string>& type) const {
  std::vector<std::string> keys;
  for (const auto& [key, t] : type_) {
    if (key.starts_with("_append") || key.starts_with("_merge")) continue;
    // With a type given, check tests the disk again, so files deleted since the scan drop out;
    // without one, or for BYTES, the table alone decides. The order is that of an unordered map.
    if (!type || *type == ModkitAssetType::BYTES || check(key, type)) keys.push_back(key);
  }
  return keys;
}

bool ModkitAssetLibrary::exists(const std::string& id) { return backend_ && backend_->exists(id); }

std::optional<std::string> ModkitAssetLibrary::getText(const std::string& id) {
  return backend_ ? backend_->getText(id) : std::nullopt;
}

std::optional<std::string> ModkitAssetLibrary::getPath(const std::string& id) {
  return backend_ ? backend_->getPath(id) : std::nullopt;
}

rt::Ref<platform::ByteArray> ModkitAssetLibrary::getBytes(const std::string& id) {
  return backend_ ? backend_->getBytes(id) : nullptr;
}

std::vector<std::string> ModkitAssetLibrary::list(const std::optional<std::string>& type) {
  return backend_ ? backend_->list(type) : std::vector<std::string>();
}

void ModkitAssetLibrary::destroy() {
  // Moved into a local first, so backend_ is already empty while the back end shuts down, and
  // calls it makes back into the index do not reach it again.
  if (rt::Ref<IBackend> backend = std::move(backend_)) backend->destroy();
  type_.clear();
  dirs_ = nullptr;
  ignoredFiles_.clear();
  extensions_ = nullptr;
  folders_.clear();
}

GX_DEFINE_CLASS(ModkitAssetLibrary, "modkit.backends.ModkitAssetLibrary") {
  c.method("check", &ModkitAssetLibrary::check)
      .method("file", &ModkitAssetLibrary::file)
      .method("destroy", &ModkitAssetLibrary::destroy);
}

}  // namespace mods
