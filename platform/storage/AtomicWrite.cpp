/*
 * Writes the content to a temporary file beside the target, flushes it, closes it and only then
 * renames it over the target. The order matters: a rename before the flush could leave the new
 * name on data that never reached the disk. Each step first asks the installed hook whether it
 * should fail, which lets tests reach every error path. Windows and POSIX have separate versions
 * of the same sequence.
 */
#include "platform/storage/AtomicWrite.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

WriteFailureHook& hook() {
  static WriteFailureHook h;
  return h;
}

// With no hook installed the std::function is empty and must not be called.
bool injected(WriteStep step) { return hook() && hook()(step); }

#ifdef _WIN32
std::wstring widen(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  // The count includes the terminating null, hence n - 1. An empty result also stands for a failed
  // conversion, which the caller checks.
  std::wstring w(size_t(n - 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
  return w;
}
#else
std::string folderOf(const std::string& path) {
  // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write may accept only part of the data, so the loop advances by what was taken; an
    // interrupted call is simply repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}
#endif

}  // namespace

void setWriteFailureHook(WriteFailureHook h) { hook() = std::move(h); }

#ifdef _WIN32

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  if (error) error->clear();
  const std::wstring target = widen(path);
  const std::wstring temp = widen(path + ".tmp");
  if (target.empty() || temp.empty()) return false;
  HANDLE h = injected(WriteStep::Open)
                 ? INVALID_HANDLE_VALUE
                 : CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = !injected(WriteStep::Write);
  const char* p = content.data();
  size_t left = content.size();
  while (ok && left > 0) {
    // WriteFile takes a 32-bit length, so larger content goes out in pieces of at most 0x40000000
    // bytes.
    DWORD chunk = left > 0x40000000 ? 0x40000000 : DWORD(left);
    DWORD written = 0;
    ok = WriteFile(h, p, chunk, &written, nullptr) && written > 0;
    p += written;
    left -= written;
  }
  ok = ok && !injected(WriteStep::Sync) && FlushFileBuffers(h);
  // CloseHandle stands first so that the handle is closed even after a failed step. The file was
  // opened without sharing, so it has to be closed before the rename.
  ok = CloseHandle(h) && ok;
  ok = ok && !injected(WriteStep::Rename) &&
       MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  if (!ok && error) *error = "the write failed";
  return ok;
}

#else

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  // The reason is the first failing call's; an injected failure reads as a full disk.
  auto failed = [error](bool wasInjected) {
    // Only an empty error is filled, so a later failure cannot hide the first reason.
    if (error && error->empty()) *error = std::strerror(wasInjected ? ENOSPC : errno);
    return false;
  };
  if (error) error->clear();
  const std::string temp = path + ".tmp";
  const bool openFails = injected(WriteStep::Open);
  int fd = openFails ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed(openFails);
  bool ok = true;
  for (WriteStep step : {WriteStep::Write, WriteStep::Sync}) {
    if (!ok) break;
    const bool fails = injected(step);
    ok = !fails && (step == WriteStep::Write ? writeAll(fd, content) : ::fsync(fd) == 0);
    // Called at once, before close or unlink can change errno.
    if (!ok) failed(fails);
  }
  // The close runs in either case; its own failure matters only if the earlier steps succeeded.
  if (::close(fd) != 0 && ok) ok = failed(false);
  if (ok) {
    const bool fails = injected(WriteStep::Rename);
    ok = !fails && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) failed(fails);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is flushed. A file
  // system that cannot flush a folder (EINVAL) still has the new file.
  const bool folderFails = injected(WriteStep::SyncFolder);
  int dir = folderFails ? -1 : ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failed(folderFails);
  bool synced = ::fsync(dir) == 0 || errno == EINVAL;
  if (!synced) failed(false);
  ::close(dir);
  return synced;
}

#endif

}  // namespace platform
