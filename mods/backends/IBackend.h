#pragma once
// What every back end of the mod loader's asset system does: install its
// asset access over the mod file index, answer asset questions mods first,
// and drop the framework's cached assets.
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap/ByteArray.h"
#include "runtime/ClassBuilder.h"

namespace mods {

class ModkitAssetLibrary;

class IBackend : public rt::Interface {
  GX_INTERFACE(IBackend, rt::Interface)
 public:
  // The index that uses the back end (a back reference; the index owns the
  // back end). The index sets it when it is built.
  virtual ModkitAssetLibrary* modkitLibrary() const = 0;
  virtual void setModkitLibrary(ModkitAssetLibrary* library) = 0;

  virtual void init() = 0;
  virtual void destroy() = 0;
  virtual void clearCache() = 0;
  virtual bool exists(const std::string& id) = 0;
  virtual rt::Ref<platform::ByteArray> getBytes(const std::string& id) = 0;
  virtual std::optional<std::string> getText(const std::string& id) = 0;
  virtual std::optional<std::string> getPath(const std::string& id) = 0;
  virtual std::vector<std::string> list(const std::optional<std::string>& type) = 0;
  virtual std::string stripAssetsPrefix(const std::string& id) = 0;
};

}  // namespace mods
