#pragma once
// The mod loader's native file access: existence and folder tests, flat and
// recursive listings, whole-file reads. Reads of a missing or unreadable
// path raise an rt::Error with the reason. No state; nothing is cached.
// A backslash separates folders as a slash does (the loader joins paths the
// same way), so "mods\\introMod" names the folder mods/introMod.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mods {

class SysFileSystem {
 public:
  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  // Entry names without "." and "..", in the platform's order; nothing when
  // the folder cannot be opened.
  static std::optional<std::vector<std::string>> readDirectory(const std::string& path);
  // The files below the folder, relative to it.
  static std::vector<std::string> readDirectoryRecursive(const std::string& path);
  // Full paths of every file below the folder. A linked folder is never
  // entered (a link back up would never end); a linked file is listed.
  static std::vector<std::string> _readDirectoryRecursive(const std::string& path);
  // The text with a leading byte order mark dropped, other bytes as they are.
  static std::string getFileContent(const std::string& path);
  static std::vector<uint8_t> getFileBytes(const std::string& path);
  // The path as the file system is asked for it.
  static std::string nativePath(const std::string& path);
};

}  // namespace mods
