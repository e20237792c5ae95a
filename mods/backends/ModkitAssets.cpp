/*
 * Holds the one current mod file index and answers asset questions through it, or with empty
 * answers while there is none. init picks a framework, makes its back end, replaces the index and
 * only then starts the back end; reset tears the index down again.
 */
#include "mods/backends/ModkitAssets.h"

#include "mods/Modkit.h"
#include "mods/backends/StagekitBackend.h"
#include "mods/backends/StubBackend.h"
#include "runtime/Reflect.h"

namespace mods {

namespace {

rt::Ref<ModkitAssetLibrary>& current() {
  // The handle is allocated once and never deleted, so no destructor runs on it at program exit.
  static auto* library = new rt::Ref<ModkitAssetLibrary>();
  return *library;
}

}  // namespace

const rt::Ref<ModkitAssetLibrary>& ModkitAssets::library() { return current(); }

void ModkitAssets::reset() {
  // destroy comes before the release because other holders may keep the index alive; its lookups
  // then find nothing.
  if (current()) current()->destroy();
  current() = nullptr;
}

rt::Ref<IBackend> ModkitAssets::makeBackend(Framework framework, const rt::Value& customBackend) {
  switch (framework) {
    case Framework::NME: return rt::New<NMEBackend>();
    case Framework::PLATKIT: return rt::New<PlatkitBackend>();
    case Framework::STAGEKIT: return rt::New<StagekitBackend>();
    case Framework::HEAPS: return rt::New<HEAPSBackend>();
    case Framework::CUSTOM: {
      if (customBackend.isNull()) {
        Modkit::error("undefined_custom_backend", "params.customBackend was not defined!");
        return nullptr;
      }
      try {
        rt::Value made = rt::createInstance(customBackend, {});
        // An instance that is no IBackend casts to null, which init reports like any other failed
        // back end.
        return rt::Ref<IBackend>(dynamic_cast<IBackend*>(made.asObject()));
      } catch (const rt::Error&) {
        return nullptr;  // not a class
      }
    }
    case Framework::KHA:
    case Framework::UNKNOWN: return nullptr;
  }
  return nullptr;
}

rt::Ref<ModkitAssetLibrary> ModkitAssets::init(const ModkitAssetsOptions& options) {
  Framework framework;
  if (options.framework) {
    framework = *options.framework;
    Modkit::notice("framework_init", " user specified " + toString(framework));
  } else {
    framework = autoDetectFramework();
    Modkit::notice("framework_autodetect", " going with " + toString(framework));
  }
  rt::Ref<IBackend> backend = makeBackend(framework, options.customBackend);
  if (!backend) {
    Modkit::error("failed_create_backend", "could not create a backend for framework(" + toString(framework) + ")!");
    return nullptr;
  }
  // The new back end exists by now, so a failure above leaves the old index in use. The back end's
  // init runs last, when it already has its index and current() returns that index.
  if (current()) current()->destroy();
  current() = rt::New<ModkitAssetLibrary>(ModkitAssetLibraryOptions{
      backend, options.dirs, options.parseRules, options.ignoredFiles, options.extensionMap});
  backend->init();
  return current();
}

bool ModkitAssets::exists(const std::string& id) { return current() && current()->exists(id); }

std::optional<std::string> ModkitAssets::getText(const std::string& id) {
  return current() ? current()->getText(id) : std::nullopt;
}

std::optional<std::string> ModkitAssets::getPath(const std::string& id) {
  return current() ? current()->getPath(id) : std::nullopt;
}

rt::Ref<platform::ByteArray> ModkitAssets::getBytes(const std::string& id) {
  return current() ? current()->getBytes(id) : nullptr;
}

std::vector<std::string> ModkitAssets::list(const std::optional<std::string>& type) {
  return current() ? current()->list(type) : std::vector<std::string>();
}

}  // namespace mods
