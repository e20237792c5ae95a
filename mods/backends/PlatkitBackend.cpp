/*
 * Puts the mod overlay into the platform registry as "default" and takes it out again. The game's
 * own library sits in one process-wide slot, shared by all instances, from which init takes its
 * fallback. The index has to be set before init, because the overlay copies that raw pointer while
 * it is constructed. Asset queries go to the overlay and give empty answers before init and after
 * destroy.
 */
#include "mods/backends/PlatkitBackend.h"

#include "mods/backends/ModkitAssetLibrary.h"
#include "mods/backends/PlatkitModLibrary.h"
#include "mods/util/Util.h"
#include "platform/assets/Assets.h"

namespace mods {

namespace {

// Kept to the end of the process, like the registry it names a library of.
rt::Ref<platform::AssetLibrary>& captured() {
  static auto* library = new rt::Ref<platform::AssetLibrary>();
  return *library;
}

}  // namespace

void PlatkitBackend::init() {
  // The capture has to come before registerLibrary: a first capture made later would find the
  // overlay itself and make it its own fallback.
  fallback_ = getDefaultAssetLibrary();
  modLibrary_ = rt::New<PlatkitModLibrary>(this);
  platform::Assets::registerLibrary("default", modLibrary_);
}

void PlatkitBackend::destroy() {
  // A captured game library goes back first, so the registry no longer names the overlay when its
  // pointers are cut below.
  restoreDefaultAssetLibrary();
  // With no game library to put back, the overlay must not stay behind: the
  // next back end would take it for the game's library and stack over it.
  if (!captured() && modLibrary_ && platform::Assets::getLibrary("default") == modLibrary_)
    platform::Assets::registerLibrary("default", nullptr);
  modkitLibrary_ = nullptr;
  // Someone else may still hold a reference to the overlay, so its raw pointers are cleared before
  // this one is dropped.
  if (modLibrary_) modLibrary_->destroy();
  modLibrary_ = nullptr;
  fallback_ = nullptr;
}

void PlatkitBackend::clearCache() {
  if (captured()) platform::Assets::clearLibraryCache();
}

bool PlatkitBackend::exists(const std::string& id) { return modLibrary_ && modLibrary_->exists(id, ""); }

rt::Ref<platform::ByteArray> PlatkitBackend::getBytes(const std::string& id) {
  return modLibrary_ ? modLibrary_->getBytes(id) : nullptr;
}

std::optional<std::string> PlatkitBackend::getText(const std::string& id) {
  return modLibrary_ ? modLibrary_->getText(id) : std::nullopt;
}

std::optional<std::string> PlatkitBackend::getPath(const std::string& id) {
  return modLibrary_ ? modLibrary_->getPath(id) : std::nullopt;
}

std::vector<std::string> PlatkitBackend::list(const std::optional<std::string>& type) {
  if (!modLibrary_) return {};
  // No type becomes the empty string, which the overlay takes as no filter; ModToPlatkit would
  // turn it into BINARY.
  return modLibrary_->list(type ? PlatkitModLibrary::ModToPlatkit(type) : std::string());
}

std::string PlatkitBackend::stripAssetsPrefix(const std::string& id) { return Util::stripAssetsPrefix(id); }

rt::Ref<platform::AssetLibrary> PlatkitBackend::getDefaultAssetLibrary() {
  // A null answer is not final: the next call asks the registry again.
  if (!captured()) captured() = platform::Assets::getLibrary("default");
  return captured();
}

void PlatkitBackend::restoreDefaultAssetLibrary() {
  if (captured()) platform::Assets::registerLibrary("default", captured());
}

const rt::Ref<platform::AssetLibrary>& PlatkitBackend::defaultAssetLibrary() { return captured(); }

void PlatkitBackend::reset() { captured() = nullptr; }

GX_DEFINE_CLASS(PlatkitBackend, "modkit.backends.PlatkitBackend") {
  c.implements<IBackend>().constructor<>().staticMethod("getDefaultAssetLibrary", &PlatkitBackend::getDefaultAssetLibrary);
}

}  // namespace mods
