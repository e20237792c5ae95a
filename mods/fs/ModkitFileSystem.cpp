/*
 * Forwards to SysFileSystem, with an existence test ahead of the two file reads.
 */
#include "mods/fs/ModkitFileSystem.h"

#include "mods/fs/SysFileSystem.h"

namespace mods {

bool ModkitFileSystem::exists(const std::string& path) { return SysFileSystem::exists(path); }

bool ModkitFileSystem::isDirectory(const std::string& path) { return SysFileSystem::isDirectory(path); }

std::optional<std::vector<std::string>> ModkitFileSystem::readDirectory(const std::string& path) {
  return SysFileSystem::readDirectory(path);
}

std::vector<std::string> ModkitFileSystem::readDirectoryRecursive(const std::string& path) {
  return SysFileSystem::readDirectoryRecursive(path);
}

std::optional<std::string> ModkitFileSystem::getFileContent(const std::string& path) {
  // Test and read are separate steps, so a file removed in between still raises.
  if (!exists(path)) return std::nullopt;
  return SysFileSystem::getFileContent(path);
}

std::optional<std::vector<uint8_t>> ModkitFileSystem::getFileBytes(const std::string& path) {
  // A folder passes this test too; it is the read, which takes regular files only, that raises for
  // it.
  if (!exists(path)) return std::nullopt;
  return SysFileSystem::getFileBytes(path);
}

}  // namespace mods
