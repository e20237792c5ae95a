#pragma once
// What the game's paths and text readers ask of the asset libraries: whether
// an asset of a kind exists under an id, and an asset's text. The store in
// use is the kit's registry (platform::Assets); tests put a recording store
// in its place. The caching screen's loader thread reads through it too, so
// the store in use is swapped atomically and every store must be
// thread-safe (the kit's registry locks every call).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/FileRead.h"

namespace game {

// What tells one state of an asset's file from another: the file, its size
// and modification time, and the registry's count of changes (a library
// registered or replaced may route the id elsewhere or merge other text in).
struct AssetStamp {
  std::string path;
  uintmax_t size = 0;
  int64_t modified = 0;  // nanoseconds of the file clock
  uint64_t generation = 0;
  bool operator==(const AssetStamp&) const = default;
};

class AssetStore {
 public:
  virtual ~AssetStore() = default;
  // type: one of the kit's asset types (platform::AssetType).
  virtual bool exists(const std::string& id, const std::string& type) = 0;
  // Nothing for an unknown id.
  virtual std::optional<std::string> getText(const std::string& id) = 0;
  // The stamp of the file an asset's text comes from; nothing when it comes
  // from no file of its own (then nothing read from it is kept).
  virtual std::optional<AssetStamp> stamp(const std::string&) { return std::nullopt; }
  // Why the file an asset's text comes from cannot be read whole as that
  // kind of file (a pipe, a folder, a file past the kind's size), before
  // it is read; empty when it can, or when the text comes from no file.
  virtual std::string unreadable(const std::string&, const rt::FileKind&) { return {}; }

  static std::shared_ptr<AssetStore> current();
  // Null puts the kit's registry back. Returns the store that was in use.
  static std::shared_ptr<AssetStore> install(std::shared_ptr<AssetStore> store);
  // The kit's registry as a store (for stores that forward to it).
  static std::shared_ptr<AssetStore> kit();
};

}  // namespace game
