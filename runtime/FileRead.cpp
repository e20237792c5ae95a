#include "runtime/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

std::string pastText(uint64_t size, const FileKind& kind) {
  return "is " + std::to_string(size) + " bytes, past the " + std::to_string(kind.maxBytes) + " a " + kind.name +
         " may have";
}

// Opens without blocking (a pipe with no writer would) and checks the kind
// of file and its size; gives the descriptor, or -1 with the reason.
int openChecked(const std::string& path, const FileKind& kind, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file (a pipe, device or socket)";
    ::close(fd);
    return -1;
  }
  if (uint64_t(st.st_size) > kind.maxBytes) {
    error = pastText(uint64_t(st.st_size), kind);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

const FileKind& fileKindOf(std::string_view path) {
  using namespace fileKinds;
  if (path.find("_merge/") != std::string_view::npos || path.find("_append/") != std::string_view::npos) return MERGE;
  if (endsWith(path, "_modkit_meta.json")) return METADATA;
  if (endsWith(path, ".json")) return JSON;
  if (endsWith(path, ".txt") || endsWith(path, ".csv") || endsWith(path, ".tsv")) return TEXT_LIST;
  if (endsWith(path, ".xml")) return XML;
  if (endsWith(path, ".png")) return IMAGE;
  if (endsWith(path, ".ogg") || endsWith(path, ".wav") || endsWith(path, ".mp3")) return SOUND;
  if (endsWith(path, ".webm")) return VIDEO;
  if (endsWith(path, ".lua")) return SCRIPT;
  if (endsWith(path, ".ttf") || endsWith(path, ".otf")) return FONT;
  return OTHER;
}

FileBytes readBoundedFile(const std::string& path, const FileKind& kind) {
  FileBytes out;
  const int fd = openChecked(path, kind, out.error);
  if (fd < 0) return out;
  struct stat st {};
  ::fstat(fd, &st);
  out.bytes.resize(size_t(st.st_size));
  size_t have = 0;
  // A file that grows while it is read is read up to its bound.
  for (;;) {
    if (have == out.bytes.size()) {
      if (have >= kind.maxBytes) break;
      out.bytes.resize(std::min(kind.maxBytes, std::max<size_t>(have * 2, 4096)));
    }
    const ssize_t n = ::read(fd, out.bytes.data() + have, out.bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
      out.bytes.clear();
      break;
    }
    if (n == 0) break;
    have += size_t(n);
  }
  ::close(fd);
  if (out.ok()) out.bytes.resize(have);
  return out;
}

std::string checkBoundedFile(const std::string& path, const FileKind& kind) {
  std::string error;
  const int fd = openChecked(path, kind, error);
  if (fd >= 0) ::close(fd);
  return error;
}

}  // namespace rt
