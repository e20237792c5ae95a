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

uint32_t readBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool chunkType(const uint8_t* t) {
  for (int i = 0; i < 4; ++i)
    if (!((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) return false;
  return true;
}

bool readAt(int fd, uint8_t* out, size_t n, uint64_t at) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, out, n, off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got, n -= size_t(got), at += uint64_t(got);
  }
  return true;
}

// How much of a PNG file is its image: the chunk headers are read one by one
// up to IEND, so that a file of 512 MiB whose chunks stop after the header
// (a sparse file: zeros where the image data would be) is refused without
// being read, and bytes after IEND are not read. Chunks that run past the end
// are left to the decoder, which names them.
uint64_t pngExtent(int fd, uint64_t size, std::string& error) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t head[8];
  if (size < 8 || !readAt(fd, head, 8, 0) || std::memcmp(head, kSignature, 8) != 0) return size;
  uint64_t at = 8;
  while (size - at >= 8) {
    if (!readAt(fd, head, 8, at)) return size;
    if (!chunkType(head + 4)) {
      error = "is no PNG image past its byte " + std::to_string(at) + " (no chunk there)";
      return 0;
    }
    const uint64_t end = at + 12 + readBE32(head);
    if (std::memcmp(head + 4, "IEND", 4) == 0) return std::min(end, size);
    if (end > size) return size;
    at = end;
  }
  return size;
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
  uint64_t size = uint64_t(st.st_size);
  // An image is read as far as its chunks go.
  const bool image = &kind == &fileKinds::IMAGE;
  if (image) size = pngExtent(fd, size, out.error);
  if (!out.ok()) {
    ::close(fd);
    return out;
  }
  out.bytes.resize(size_t(size));
  size_t have = 0;
  // A file that grows while it is read is read up to its bound.
  for (;;) {
    if (have == out.bytes.size()) {
      if (have >= kind.maxBytes || image) break;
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
