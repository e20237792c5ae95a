#pragma once
// Where a track kept for later plays lives on disk, and what the file was
// when its header was read: its size and the time it was last written. The
// bytes themselves are read again each time a voice starts (they are back
// in the page cache by then), so a song list's tracks cost only their
// headers between plays. The file is read, never mapped: a file cut short
// under a mapping would take the program down with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TrackFile {
  std::string path;
  uint64_t size = 0;
  int64_t modifiedNs = 0;

  // The file's identity now; nothing when it cannot be looked at.
  static std::optional<TrackFile> identify(const std::string& path);
  bool sameFileAs(const TrackFile& other) const { return size == other.size && modifiedNs == other.modifiedNs; }
};

struct TrackFileBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty: read
  // The file read is the one the header was taken from (same size and
  // write time before and after the read).
  bool unchanged = false;
};

// The whole file as it is now, and whether it is still the one `kept`
// describes.
TrackFileBytes readTrackFile(const TrackFile& kept);

}  // namespace platform
