#pragma once
// The one check every file a script reaches passes (the script itself, its
// sprite images, its videos): a relative name without "..", "\", NUL, a
// drive prefix or a leading "/", whose resolved path (links followed) lies
// inside the working folder's assets/ or mods/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Whether a name given by a script may be joined to a folder at all.
bool isSafeScriptName(std::string_view name);

// The resolved path of a relative path below the working folder, or nothing
// (with the reason in *why) when it is refused.
std::optional<std::filesystem::path> checkedScriptPath(const std::string& relative, std::string* why = nullptr);

// A whole file's bytes, or nothing.
std::optional<std::string> readScriptFile(const std::filesystem::path& path);

}  // namespace game
