#include "mods/fs/ModFolder.h"

#include <filesystem>

#include "mods/fs/ModkitFileSystem.h"
#include "mods/fs/SysFileSystem.h"
#include "mods/util/Util.h"

namespace mods {

namespace fs = std::filesystem;

bool ModFolder::isSafeRelative(const std::string& rel) {
  const std::string clean = Util::cleanSlashes(rel);
  if (clean.empty() || clean.front() == '/' || clean.find('\0') != std::string::npos) return false;
  if (clean.size() >= 2 && clean[1] == ':') return false;
  for (const std::string& segment : Util::uSplit(clean, "/"))
    if (segment == "..") return false;
  return true;
}

bool ModFolder::contains(const std::string& path) const {
  std::error_code ec;
  if (!resolved_) {
    fs::path root = fs::canonical(SysFileSystem::nativePath(path_), ec);
    if (ec) return false;
    resolved_ = root.string();
  }
  const std::string file = fs::canonical(SysFileSystem::nativePath(path), ec).string();
  if (ec) return false;
  const std::string& root = *resolved_;
  return file == root || (file.starts_with(root) && (root.ends_with("/") || file[root.size()] == '/'));
}

bool ModFolder::listable(const std::string& file) const {
  std::error_code ec;
  return !fs::is_symlink(SysFileSystem::nativePath(file), ec) || contains(file);
}

std::optional<std::string> ModFolder::find(const std::string& rel) const {
  if (!isSafeRelative(rel)) return std::nullopt;
  std::string file = Util::pathJoin(path_, rel);
  if (!ModkitFileSystem::exists(file) || !contains(file)) return std::nullopt;
  return file;
}

}  // namespace mods
