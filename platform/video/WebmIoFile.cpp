/*
 * Gives the demuxer plain byte access to one regular file. construct opens it and notes the size
 * once. read and seek then move the stream and offset_ together, so tell and size ask the system
 * nothing.
 */
#include "platform/video/WebmIoFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "runtime/FileRead.h"

namespace platform {

WebmIoFile::~WebmIoFile() {
  if (file_) std::fclose(file_);
}

void WebmIoFile::construct(const std::string& path) {
  path_ = path;
  // Checked first without blocking: fopen would wait for ever on a named pipe.
  if (std::string refused = rt::checkBoundedFile(path, rt::fileKinds::VIDEO); !refused.empty())
    throw rt::Error("Could not open the file " + path + ": it " + refused);
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw rt::Error("Could not open the file " + path + ": " + std::strerror(errno));
  struct stat info {};
  // Tested again on the open file, because the path may have come to name something else since the
  // first check.
  if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    throw rt::Error("Could not open the file " + path + ": not a regular file");
  }
  size_ = int64_t(info.st_size);
}

int64_t WebmIoFile::read(uint8_t* into, int64_t n) {
  if (!file_ || n <= 0) return 0;
  const size_t got = std::fread(into, 1, size_t(n), file_);
  // Bytes read before an error are still returned; -1 means none came.
  if (got == 0 && std::ferror(file_)) {
    std::clearerr(file_);
    return -1;
  }
  offset_ += int64_t(got);
  return int64_t(got);
}

bool WebmIoFile::seek(int64_t offset) {
  // An offset equal to the size is allowed: the next read gives 0.
  if (!file_ || offset < 0 || offset > size_) return false;
  if (fseeko(file_, off_t(offset), SEEK_SET) != 0) return false;
  std::clearerr(file_);
  offset_ = offset;
  return true;
}

GX_DEFINE_CLASS(WebmIoFile, "videokit.WebmIoFile") { c.constructor<std::string>(); }

}  // namespace platform
