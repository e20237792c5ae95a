/*
 * Answers file queries through std::filesystem after turning backslashes into slashes. Tests and
 * listings take error codes and fold a failure into false, nothing or an empty list, while file
 * reads raise. The recursive listing collects full paths and then cuts the folder off their front;
 * a text read is a byte read followed by decoding.
 */
#include "mods/fs/SysFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "mods/util/Util.h"
#include "platform/assets/AssetLibrary.h"
#include "runtime/Error.h"
#include "runtime/FileRead.h"

namespace mods {

namespace fs = std::filesystem;

std::string SysFileSystem::nativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

bool SysFileSystem::exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(nativePath(path), ec);
}

bool SysFileSystem::isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(nativePath(path), ec);
}

std::optional<std::vector<std::string>> SysFileSystem::readDirectory(const std::string& path) {
  std::error_code ec;
  fs::directory_iterator it(nativePath(path), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    names.push_back(it->path().filename().string());
  }
  // A failed increment makes the iterator equal to the end, so the loop stops without reaching its
  // own check and the error shows only here.
  if (ec) return std::nullopt;
  return names;
}

std::vector<std::string> SysFileSystem::_readDirectoryRecursive(const std::string& path) {
  std::vector<std::string> files;
  if (!exists(path) || !isDirectory(path)) return files;
  auto names = readDirectory(path);
  // A folder that cannot be opened adds no files; the rest of the listing goes on.
  if (!names) return files;
  for (const std::string& name : *names) {
    const std::string full = Util::pathJoin(path, name);
    std::error_code ec;
    // is_symlink looks at the link itself while isDirectory follows it, so both are needed to
    // recognise a linked folder.
    const bool linked = fs::is_symlink(nativePath(full), ec);
    if (isDirectory(full)) {
      if (linked) continue;
      std::vector<std::string> below = _readDirectoryRecursive(full);
      files.insert(files.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    } else {
      // Whatever is not a folder lands here, broken links and pipes included.
      files.push_back(full);
    }
  }
  return files;
}

std::vector<std::string> SysFileSystem::readDirectoryRecursive(const std::string& path) {
  std::vector<std::string> files = _readDirectoryRecursive(path);
  const std::string prefix = path + "/";
  for (std::string& file : files)
    if (file.starts_with(prefix)) file = file.substr(prefix.size());
  return files;
}

std::vector<uint8_t> SysFileSystem::getFileBytes(const std::string& path) {
  // A mod's file is outside input: only a regular file within the size of
  // its kind (a named pipe would block the start, a 3-GB text take the memory).
  rt::FileBytes read = rt::readBoundedFile(nativePath(path), rt::fileKindOf(path));
  if (!read.ok()) throw rt::Error("Could not read file " + path + ": it " + read.error);
  // A member of a local is not moved implicitly; without std::move the whole buffer would be
  // copied.
  return std::move(read.bytes);
}

std::string SysFileSystem::getFileContent(const std::string& path) {
  return platform::AssetLibrary::decodeText(getFileBytes(path));
}

}  // namespace mods
