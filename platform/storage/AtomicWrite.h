#pragma once
// Replaces a file's content so that a crash or a failure at any moment leaves
// either the old content or the new one, never a truncated file: the text goes
// to "<file>.tmp" in the same folder, is flushed to the disk, and is renamed
// over the file; on Linux the folder is flushed too.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };

// True on success. On any failure the temporary file is removed and the old
// file is left as it was; error (when given) receives the system's reason.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

// Tests make a step fail: the hook answers true for the step to fail (null
// removes the hook).
using WriteFailureHook = std::function<bool(WriteStep)>;
void setWriteFailureHook(WriteFailureHook hook);

}  // namespace platform
