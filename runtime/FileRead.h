#pragma once
// Reading a whole file from outside the program (game folders, mods, the
// storage folder). Only a regular file is opened for reading: a named pipe
// would block the reader for ever, and a device or socket never ends. Each
// kind of file has a size far past any real one; a larger file is refused
// before it is read, so a 3-GB text list cannot take the memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct FileKind {
  const char* name;  // for the message ("a text list may have ...")
  size_t maxBytes;
};

namespace fileKinds {
// Charts, manifests, atlases' frame lists: the chart reader refuses more
// than 16 MiB itself, naming the chart.
inline constexpr FileKind JSON{"JSON file", size_t(128) << 20};
inline constexpr FileKind TEXT_LIST{"text list", size_t(4) << 20};
inline constexpr FileKind METADATA{"metadata file", size_t(256) << 10};
inline constexpr FileKind MERGE{"merge file", size_t(4) << 20};
inline constexpr FileKind XML{"XML file", size_t(16) << 20};
inline constexpr FileKind IMAGE{"image", size_t(512) << 20};
inline constexpr FileKind SOUND{"sound", size_t(256) << 20};
inline constexpr FileKind VIDEO{"video", size_t(1) << 30};
inline constexpr FileKind SCRIPT{"script", size_t(4) << 20};
inline constexpr FileKind FONT{"font", size_t(32) << 20};
inline constexpr FileKind OTHER{"file", size_t(64) << 20};
}  // namespace fileKinds

// The kind a path's extension names (".json" JSON, ".txt" a text list,
// ".png" an image, ...); a file in a mod's "_merge" or "_append" folder is
// a merge file.
const FileKind& fileKindOf(std::string_view path);

struct FileBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty: read
  bool ok() const { return error.empty(); }
};

// The whole file, or why not: "cannot be opened (<system reason>)", "is not
// a regular file", "is N bytes, past the M a <kind> may have". An image
// (a PNG file) is read up to its last chunk, IEND; one whose chunk headers
// stop before it ("is no PNG image past its byte N") is refused from them,
// unread.
FileBytes readBoundedFile(const std::string& path, const FileKind& kind);
// The same checks without reading (for a reader that streams the file);
// empty when the file may be read.
std::string checkBoundedFile(const std::string& path, const FileKind& kind);

}  // namespace rt
