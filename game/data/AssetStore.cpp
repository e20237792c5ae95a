#include "game/data/AssetStore.h"

#include <atomic>

#include "platform/assets/Assets.h"

namespace game {

namespace {

class KitAssetStore : public AssetStore {
 public:
  bool exists(const std::string& id, const std::string& type) override { return platform::Assets::exists(id, type); }
  std::optional<std::string> getText(const std::string& id) override { return platform::Assets::getText(id); }
};

// Null: the kit's registry.
std::atomic<std::shared_ptr<AssetStore>> installed;

}  // namespace

std::shared_ptr<AssetStore> AssetStore::kit() {
  static const std::shared_ptr<AssetStore> store = std::make_shared<KitAssetStore>();
  return store;
}

std::shared_ptr<AssetStore> AssetStore::current() {
  std::shared_ptr<AssetStore> store = installed.load();
  return store ? store : kit();
}

std::shared_ptr<AssetStore> AssetStore::install(std::shared_ptr<AssetStore> store) {
  std::shared_ptr<AssetStore> previous = installed.exchange(std::move(store));
  return previous ? previous : kit();
}

}  // namespace game
