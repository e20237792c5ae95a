#pragma once
// The file a WebM player reads: opened for reading as bytes when it is made
// (a file that cannot be opened, or that is not a regular file, raises the
// runtime's error naming the path), then read and positioned by the
// player's demuxer. One reader serves one player at a time.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/ClassBuilder.h"

namespace platform {

class WebmIoFile : public rt::Object {
  GX_CLASS(WebmIoFile, rt::Object)
 public:
  ~WebmIoFile() override;
  void construct(const std::string& path);

  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }
  int64_t tell() const { return offset_; }
  // Up to n bytes from the current offset: 0 at the end, -1 on a read error.
  int64_t read(uint8_t* into, int64_t n);
  // False (and the offset unchanged) outside 0..size.
  bool seek(int64_t offset);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int64_t size_ = 0;
  int64_t offset_ = 0;
};

}  // namespace platform
