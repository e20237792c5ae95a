#pragma once
// Every file access of the mod loader: SysFileSystem's operations, except
// that reading a path that does not exist answers nothing (an existing path
// that cannot be read still raises). No state; nothing is cached.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mods {

class ModkitFileSystem {
 public:
  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  static std::optional<std::vector<std::string>> readDirectory(const std::string& path);
  static std::vector<std::string> readDirectoryRecursive(const std::string& path);
  static std::optional<std::string> getFileContent(const std::string& path);
  static std::optional<std::vector<uint8_t>> getFileBytes(const std::string& path);
};

}  // namespace mods
