#pragma once
// One mod folder as outside input: no path taken from a mod leads out of it.
// A relative path that is empty, absolute, has a drive prefix, a ".." segment
// or a NUL is refused before the file system is asked; a path that exists is
// used only when its resolved form lies inside the folder's resolved form
// (a linked file pointing outside is not there). The folder itself may be a
// link (the player put it there). Its resolved form is worked out once, when
// the folder first exists. A file a mod puts in place of the game's must be a
// regular file: a folder, pipe or device there is not there either; each such
// refusal is reported once ("refused_mod_file"), and the game's own file
// stands.
#include <optional>
#include <set>
#include <string>

namespace mods {

class ModFolder {
 public:
  explicit ModFolder(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // Whether a relative path may be looked up in a mod at all.
  static bool isSafeRelative(const std::string& rel);
  // Whether the existing path resolves inside this folder.
  bool contains(const std::string& path) const;
  // Whether a listed file may be indexed: not a link, or a link that
  // resolves inside the folder (one check of the link, one resolve for links).
  bool listable(const std::string& file) const;
  // pathJoin(folder, rel) when rel is safe and that regular file exists
  // inside the folder; nothing otherwise.
  std::optional<std::string> find(const std::string& rel) const;

 private:
  void refuse(const std::string& file, const std::string& why) const;

  std::string path_;
  mutable std::optional<std::string> resolved_;
  mutable std::set<std::string> refused_;  // told once each
};

}  // namespace mods
