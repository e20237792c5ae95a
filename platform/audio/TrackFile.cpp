#include "platform/audio/TrackFile.h"

#include <sys/stat.h>

#include "runtime/FileRead.h"

namespace platform {

std::optional<TrackFile> TrackFile::identify(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return TrackFile{path, uint64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TrackFileBytes readTrackFile(const TrackFile& kept) {
  TrackFileBytes out;
  const std::optional<TrackFile> before = TrackFile::identify(kept.path);
  rt::FileBytes read = rt::readBoundedFile(kept.path, rt::fileKinds::SOUND);
  if (!read.ok()) {
    out.error = "it " + read.error;
    return out;
  }
  // A write between the two looks shows in either: the bytes may then be
  // part old, part new, and are checked like a new file's.
  const std::optional<TrackFile> after = TrackFile::identify(kept.path);
  out.unchanged = before && after && before->sameFileAs(kept) && after->sameFileAs(kept);
  out.bytes = std::move(read.bytes);
  return out;
}

}  // namespace platform
