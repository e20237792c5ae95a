/*
 * Turns a name given by a script into a resolved path under assets/ or mods/, and reads a file
 * whole. The text of the name is tested first, then the path it resolves to, because a link inside
 * mods/ can point elsewhere. A refusal leaves its reason in *why when the caller passed a string.
 */
#include "game/modchart/ScriptPath.h"

#include "runtime/FileRead.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

fs::path fromUtf8(const std::string& text) {
  // On Windows the path is kept as UTF-16, so every name opens.
  return fs::path(std::u8string(text.begin(), text.end()));
}

// Compares whole path components, so assets2/x does not count as inside assets, as a text prefix
// test would have it. The root itself gives false, since something must remain after it.
bool inside(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return p != path.end();
}

bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool isSafeScriptName(std::string_view name) {
  // Looks for two dots anywhere, so a name such as a..b.lua is refused as well.
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (!name.empty() && name.front() == '/') return false;
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return !drive;
}

std::optional<fs::path> checkedScriptPath(const std::string& relative, std::string* why) {
  if (!isSafeScriptName(relative)) {
    refuse(why, "the name leaves the game's folders: " + relative);
    return std::nullopt;
  }
  std::error_code error;
  const fs::path base = fs::current_path(error);
  if (error) {
    refuse(why, "no working folder");
    return std::nullopt;
  }
  // The weak form accepts a path whose last parts do not exist, so a missing file reaches the
  // check below and gets its own message.
  const fs::path resolved = fs::weakly_canonical(base / fromUtf8(relative), error);
  if (error) {
    refuse(why, "cannot resolve " + relative);
    return std::nullopt;
  }
  // A missing file says so, not that its path leaves the game's folders.
  if (!fs::exists(resolved, error)) {
    refuse(why, "not found: " + relative);
    return std::nullopt;
  }
  for (const char* rootName : {"assets", "mods"}) {
    std::error_code rootError;
    const fs::path root = fs::weakly_canonical(base / rootName, rootError);
    if (!rootError && inside(resolved, root)) return resolved;
  }
  refuse(why, "the path lies outside assets/ and mods/: " + relative);
  return std::nullopt;
}

std::optional<std::string> readScriptFile(const fs::path& path) {
  rt::FileBytes read = rt::readBoundedFile(path.string(), rt::fileKindOf(path.string()));
  if (!read.ok()) return std::nullopt;
  return std::string(read.bytes.begin(), read.bytes.end());
}

}  // namespace game
