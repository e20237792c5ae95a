#pragma once
// Renames a file only when nothing has the new name: the check and the
// rename are one step of the file system, so a file that appears in between
// is never replaced.
#include <string>

namespace platform {

enum class RenameOutcome { Renamed, SourceMissing, TargetExists, Failed };

// why (when given) receives the system's message for Failed.
RenameOutcome renameNoReplace(const std::string& from, const std::string& to, std::string* why = nullptr);

}  // namespace platform
