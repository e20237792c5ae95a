#pragma once
// Back ends of frameworks this program does not run on: they serve nothing.
// HEAPSBackend and NMEBackend report at construction that their framework
// is missing.
#include "mods/backends/IBackend.h"

namespace mods {

class StubBackend : public rt::Object, public IBackend {
  GX_CLASS(StubBackend, rt::Object)
 public:
  void construct() {}

  ModkitAssetLibrary* modkitLibrary() const override { return modkitLibrary_; }
  void setModkitLibrary(ModkitAssetLibrary* library) override { modkitLibrary_ = library; }
  void init() override {}
  void destroy() override { modkitLibrary_ = nullptr; }
  void clearCache() override {}
  bool exists(const std::string&) override { return false; }
  rt::Ref<platform::ByteArray> getBytes(const std::string&) override { return nullptr; }
  std::optional<std::string> getText(const std::string&) override { return std::nullopt; }
  std::optional<std::string> getPath(const std::string&) override { return std::nullopt; }
  std::vector<std::string> list(const std::optional<std::string>&) override { return {}; }
  std::string stripAssetsPrefix(const std::string& id) override { return id; }

 private:
  ModkitAssetLibrary* modkitLibrary_ = nullptr;
};

class HEAPSBackend : public StubBackend {
  GX_CLASS(HEAPSBackend, StubBackend)
 public:
  void construct();
};

class NMEBackend : public StubBackend {
  GX_CLASS(NMEBackend, StubBackend)
 public:
  void construct();
};

}  // namespace mods
