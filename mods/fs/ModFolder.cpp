/*
 * Turns a path named by a mod into a file that may be used, or into nothing. find checks the text
 * of the path first, then existence, containment and file kind, so a path with a ".." segment is
 * dropped before any disk access. The const methods fill the mutable resolved_ and refused_, so
 * threads sharing one object need their own locking.
 */
#include "mods/fs/ModFolder.h"

#include <filesystem>

#include "mods/Modkit.h"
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
    // canonical fails while the folder is missing; resolved_ then stays unset and the next call
    // tries again.
    if (ec) return false;
    resolved_ = root.string();
  }
  const std::string file = fs::canonical(SysFileSystem::nativePath(path), ec).string();
  if (ec) return false;
  const std::string& root = *resolved_;
  // The byte after the root must be a slash: with root /mods/a, the file /mods/ab/x is outside.
  return file == root || (file.starts_with(root) && (root.ends_with("/") || file[root.size()] == '/'));
}

bool ModFolder::listable(const std::string& file) const {
  std::error_code ec;
  return !fs::is_symlink(SysFileSystem::nativePath(file), ec) || contains(file);
}

std::optional<std::string> ModFolder::find(const std::string& rel) const {
  if (!isSafeRelative(rel)) return std::nullopt;
  std::string file = Util::pathJoin(path_, rel);
  // A missing file is not reported, unlike one that exists and is rejected.
  if (!ModkitFileSystem::exists(file)) return std::nullopt;
  if (!contains(file)) {
    refuse(file, "it leads out of the mod folder");
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_regular_file(SysFileSystem::nativePath(file), ec)) {
    refuse(file, ModkitFileSystem::isDirectory(file) ? "it is a folder, not a file"
                                                     : "it is not a regular file (a pipe, device or socket)");
    return std::nullopt;
  }
  return file;
}

void ModFolder::refuse(const std::string& file, const std::string& why) const {
  if (refused_.insert(file).second)
    Modkit::error("refused_mod_file", "Mod file \"" + file + "\" is not used: " + why + "; the game's own file stands");
}

}  // namespace mods
