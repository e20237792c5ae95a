// Loading a library by name from its manifest file.
#include <map>
#include <mutex>

#include "platform/assets/AssetManifest.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Any access to paths must hold lock.
struct LibraryPaths {
  std::mutex lock;
  std::map<std::string, std::string, std::less<>> paths;
};

LibraryPaths& libraryPaths() {
  // Allocated once and not deleted, so it can still be used while other static objects are
  // destroyed at exit.
  static LibraryPaths* p = new LibraryPaths();
  return *p;
}

AssetLibrary::Future readyFuture(rt::Value value) {
  std::promise<rt::Value> done;
  done.set_value(std::move(value));
  return done.get_future().share();
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A path set for the name wins. Otherwise "ui.bundle" becomes "ui.bundle/library.json", and any
// other name is itself taken as the manifest's path.
std::string manifestPathOf(const std::string& name) {
  if (auto set = Assets::getLibraryPath(name)) return *set;
  if (name.ends_with(".bundle")) return name + "/library.json";
  return name;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a/b/library.json" gives "a/b", and a bare "library.json" gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::optional<std::string> readManifest(const std::string& path) {
  try {
    return Assets::loadFile(AssetType::TEXT, path).get().asString();
  } catch (const rt::Error&) {
    return std::nullopt;
  }
}

}  // namespace

void Assets::setLibraryPath(const std::string& name, const std::string& manifestPath) {
  LibraryPaths& p = libraryPaths();
  std::lock_guard guard(p.lock);
  p.paths[name] = manifestPath;
}

std::optional<std::string> Assets::getLibraryPath(const std::string& name) {
  LibraryPaths& p = libraryPaths();
  std::lock_guard guard(p.lock);
  auto it = p.paths.find(name);
  if (it == p.paths.end()) return std::nullopt;
  // The string is copied while the guard is still held, so a later set or clear cannot disturb the
  // caller's value.
  return it->second;
}

void Assets::clearLibraryPaths() {
  LibraryPaths& p = libraryPaths();
  std::lock_guard guard(p.lock);
  p.paths.clear();
}

// A library that cannot be found, parsed or made is reported by a trace and a future holding null,
// not by an exception.
AssetLibrary::Future Assets::loadLibrary(const std::string& name,
                                         const std::function<void(int32_t loaded, int32_t total)>& progress) {
  // A library already registered answers through its own load(), and progress is not called.
  if (rt::Ref<AssetLibrary> registered = getLibrary(name)) return registered->load();
  const std::string path = manifestPathOf(name);
  const std::optional<std::string> text = readManifest(path);
  if (!text) {
    GX_TRACE("There is no asset library with an ID of " + quoted(name));
    return readyFuture(rt::Value());
  }
  rt::Ref<AssetManifest> manifest = AssetManifest::parse(text, folderOf(path));
  if (!manifest) {
    GX_TRACE("Cannot parse asset manifest for library " + quoted(name));
    return readyFuture(rt::Value());
  }
  rt::Ref<AssetLibrary> library = AssetLibrary::fromManifest(manifest);
  if (!library) {
    GX_TRACE("Cannot open library " + quoted(name));
    return readyFuture(rt::Value());
  }
  // Registered only once it is complete, yet before preloading, so a progress callback can already
  // look it up by name.
  registerLibrary(name, library);
  // Blocks until every marked entry was tried, so the future returned next is already fulfilled.
  library->preload(progress);
  return readyFuture(rt::Value(library));
}

}  // namespace platform
