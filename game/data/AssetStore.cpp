/*
 * Forwards asset questions to platform::Assets, adding file checks of its own, and holds the one
 * pointer that says which store is in use. current() and install() read and swap that pointer
 * atomically, and both turn null into kit(), so callers get a store back either way. stamp()
 * gathers its parts in order and gives nothing if a file step fails.
 */
#include "game/data/AssetStore.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "platform/assets/Assets.h"

namespace game {

namespace {

class KitAssetStore : public AssetStore {
 public:
  bool exists(const std::string& id, const std::string& type) override { return platform::Assets::exists(id, type); }
  std::optional<std::string> getText(const std::string& id) override { return platform::Assets::getText(id); }
  std::optional<AssetStamp> stamp(const std::string& id) override {
    // Read before the file, so a change while it is read makes the next
    // stamp differ.
    const uint64_t generation = platform::Assets::generation();
    std::optional<std::string> path = platform::Assets::filePath(id);
    if (!path) return std::nullopt;
    // The error_code forms report failure without throwing, so a file that vanishes between two of
    // these calls gives no stamp instead of an exception.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(*path, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(*path, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(*path, error);
    if (error) return std::nullopt;
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    return AssetStamp{std::move(*path), size, ns, generation};
  }
  std::string unreadable(const std::string& id, const rt::FileKind& kind) override {
    std::optional<std::string> path = platform::Assets::filePath(id);
    return path ? rt::checkBoundedFile(*path, kind) : std::string();
  }
};

// Null: the kit's registry.
std::atomic<std::shared_ptr<AssetStore>> installed;

}  // namespace

std::shared_ptr<AssetStore> AssetStore::kit() {
  static const std::shared_ptr<AssetStore> store = std::make_shared<KitAssetStore>();
  return store;
}

std::shared_ptr<AssetStore> AssetStore::current() {
  // Loaded once into a local: testing and then loading again could return null if install(nullptr)
  // ran in between.
  std::shared_ptr<AssetStore> store = installed.load();
  return store ? store : kit();
}

std::shared_ptr<AssetStore> AssetStore::install(std::shared_ptr<AssetStore> store) {
  std::shared_ptr<AssetStore> previous = installed.exchange(std::move(store));
  return previous ? previous : kit();
}

}  // namespace game
