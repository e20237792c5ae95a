/*
 * Moves a file to a name that must still be free, leaving the existence check to the system call
 * rather than testing beforehand. Windows uses a plain move; Linux uses renameat2 and falls back
 * to a hard link plus unlink. System errors are then sorted into the outcomes the caller can act
 * on.
 */
#include "platform/storage/RenameNoReplace.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifndef _WIN32
// The message is written only for Failed; the other outcomes explain themselves.
RenameOutcome outcomeOf(int error, std::string* why) {
  if (error == ENOENT) return RenameOutcome::SourceMissing;
  if (error == EEXIST) return RenameOutcome::TargetExists;
  if (why) *why = std::strerror(error);
  return RenameOutcome::Failed;
}

#ifndef RENAME_NOREPLACE
constexpr unsigned RENAME_NOREPLACE = 1;
#endif

// A file system without the flag: a hard link fails on an existing name just
// the same, and unlinking the old name completes the move.
int linkThenUnlink(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    // Saved first, because the unlink that takes the new name back may overwrite errno.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}
#endif

}  // namespace

RenameOutcome renameNoReplace(const std::string& from, const std::string& to, std::string* why) {
#ifdef _WIN32
  const std::filesystem::path source(from), target(to);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  if (MoveFileExW(source.c_str(), target.c_str(), 0)) return RenameOutcome::Renamed;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return RenameOutcome::SourceMissing;
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return RenameOutcome::TargetExists;
  if (why) *why = "system error " + std::to_string(error);
  return RenameOutcome::Failed;
#else
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return RenameOutcome::Renamed;
  int error = errno;
  // EINVAL can mean the file system lacks the flag, ENOSYS that the kernel lacks the call.
  if (error == EINVAL || error == ENOSYS) error = linkThenUnlink(from, to);
  if (error == 0) return RenameOutcome::Renamed;
  return outcomeOf(error, why);
#endif
}

}  // namespace platform
