/*
 * Keeps one process-wide registry of asset entries, loaders, libraries and caches, and answers
 * reads by id from it. A typed getter goes through load, which tries the kit cache, then a library
 * found by route, then the registry's own entry, whose bytes a loader decodes. Raw bytes and text
 * take the same library-then-entry path without a loader. Entry points lock the registry, while
 * uncached loads and fromBytes let go of the lock before they decode. Loaders have to be set
 * before a typed getter can decode a registered entry. Changes to entries or libraries bump a
 * generation count.
 */
#include "platform/assets/Assets.h"

#include <atomic>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "platform/display/Event.h"
#include "runtime/Error.h"
#include "runtime/FileRead.h"
#include "runtime/Diagnostics.h"

namespace platform {

const char* const AssetType::BINARY = "BINARY";
const char* const AssetType::FONT = "FONT";
const char* const AssetType::IMAGE = "IMAGE";
const char* const AssetType::MUSIC = "MUSIC";
const char* const AssetType::SOUND = "SOUND";
const char* const AssetType::TEXT = "TEXT";

namespace {

struct Entry {
  std::string type;
  const EmbeddedResource* resource = nullptr;  // else a file
  std::string path;
};

struct Registry {
  // Recursive because cached loads call libraries and loaders with the lock held, and
  // clearKitCache does so with dropPinned; such a callback may use Assets again on the same
  // thread.
  std::recursive_mutex lock;
  // std::less<> lets the maps be searched by a C string without building a std::string first.
  std::map<std::string, Entry, std::less<>> entries;
  std::map<std::string, Assets::Loader, std::less<>> loaders;
  // Per type, id to the loaded object.
  std::map<std::string, std::map<std::string, rt::Ref<rt::Object>, std::less<>>, std::less<>> cache;
  rt::Ref<EventDispatcher> events;
  std::map<std::string, rt::Ref<AssetLibrary>, std::less<>> libraries;
  // "audio", "font", "image": "library:name" to the object a library gave.
  std::map<std::string, std::map<std::string, rt::Ref<rt::Object>, std::less<>>, std::less<>> libraryCache;
  // Ids of the kit cache's SOUND table kept by clearKitCache.
  std::set<std::string, std::less<>> pinned;
  bool preloaded = false;
  // Bumped whenever an id may route elsewhere or read differently.
  std::atomic<uint64_t> generation = 0;
};

// Made on first use and kept to the end of the process (worker threads may
// still ask while the program exits).
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

// Makes the dispatcher on demand, so after clear the next call starts a new one that has no
// listeners.
EventDispatcher& events() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  if (!r.events) r.events = rt::New<EventDispatcher>();
  return *r.events;
}

// Only a regular file within the size of its kind is read (runtime/FileRead.h):
// the kind the asset's name gives, else the file's.
rt::FileBytes readFile(const std::string& path, const std::string& id = std::string()) {
  // The error is worded to follow "it" in the callers' messages, as in "it has no path".
  if (path.empty()) return rt::FileBytes{{}, "has no path"};
  // Kinds are compared by address, so OTHER here means the one shared object that stands for a
  // name of no special kind.
  const rt::FileKind& byName = rt::fileKindOf(id);
  return rt::readBoundedFile(path, &byName != &rt::fileKinds::OTHER ? byName : rt::fileKindOf(path));
}

std::optional<std::vector<uint8_t>> readBytes(const std::string& id, const Entry& e) {
  // Embedded data is copied, so the caller can move or change the bytes without touching the
  // resource.
  if (e.resource) return std::vector<uint8_t>(e.resource->data, e.resource->data + e.resource->size);
  rt::FileBytes read = readFile(e.path, id);
  if (!read.ok()) {
    GX_TRACE("Assets: cannot read \"" + e.path + "\" of asset \"" + id + "\": it " + read.error);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

// A registered library that holds the id as the type (no type asks for
// BINARY, as every library is asked), and the name within it.
struct Route {
  rt::Ref<AssetLibrary> library;
  std::string key;  // "library:name"
  std::string name;
};

// Call with the registry locked. An empty Route, seen by its null library, means that no library
// answers. The bare id "logo" and "default:logo" give the same key, "default:logo", and so share
// one cached object.
Route route(Registry& r, const std::string& id, const std::string& type) {
  const size_t colon = id.find(':');
  std::string lib = colon == std::string::npos ? std::string() : id.substr(0, colon);
  if (lib.empty()) lib = "default";
  std::string name = colon == std::string::npos ? id : id.substr(colon + 1);
  auto it = r.libraries.find(lib);
  if (it == r.libraries.end()) return {};
  const std::string asked = type.empty() ? std::string(AssetType::BINARY) : type;
  // Both answers are needed: a library that knows the asset but does not have it locally is passed
  // over, and the caller goes on to the registry's own entries.
  if (!it->second->exists(name, asked) || !it->second->isLocal(name, asked)) return {};
  // Braced initializers are evaluated left to right, so the key is built from the name before the
  // name is moved.
  return Route{it->second, lib + ":" + name, std::move(name)};
}

// The message for a typed read that nothing answers: the id names a library
// that is not registered, or its library does not hold the id as that type.
// A bare id while no "default" library is registered (the engine alone, its
// own resources) stays quiet.
void reportMiss(Registry& r, const std::string& id, const std::string& type) {
  const size_t colon = id.find(':');
  std::string lib = colon == std::string::npos ? std::string() : id.substr(0, colon);
  if (lib.empty()) lib = "default";
  const bool registered = r.libraries.find(lib) != r.libraries.end();
  if (!registered && colon == std::string::npos) return;
  if (!registered)
    GX_TRACE("There is no asset library named \"" + lib + "\"" + (r.preloaded ? "" : ", or it is not yet preloaded"));
  else
    GX_TRACE("There is no " + type + " asset with an ID of \"" + id + "\"");
}

// SOUND and MUSIC share the "audio" table, as they share one table in the kit cache.
const char* cacheTable(const std::string& type) {
  if (type == AssetType::FONT) return "font";
  if (type == AssetType::IMAGE) return "image";
  return "audio";
}

rt::Ref<rt::Object> fromLibrary(Registry& r, const Route& to, const std::string& type, bool useCache) {
  auto& table = r.libraryCache[cacheTable(type)];
  if (useCache)
    if (auto c = table.find(to.key); c != table.end()) return c->second;
  // A null answer is not stored, so the next call asks the library again.
  rt::Ref<rt::Object> object = to.library->getAsset(to.name, type).asRef();
  if (object && useCache) table[to.key] = object;
  return object;
}

// The line of an asset that does not decode: its id, the file it was read
// from (when that is not the id itself) and the loader's reason.
void reportUndecoded(const std::string& type, const std::string& id, const std::string& path, const std::string& why) {
  GX_TRACE("Assets: asset \"" + id + "\"" + (path.empty() || path == id ? "" : " (file \"" + path + "\")") +
           " does not decode as " + type + (why.empty() ? "" : ": " + why));
}

// The test is one-way: an IMAGE entry answers a request for BINARY, but a BINARY entry does not
// answer a request for IMAGE.
bool registryTypeMatches(const std::string& have, const std::string& want) {
  return want.empty() || want == have || want == AssetType::BINARY;
}

bool isAudioType(const std::string& type) { return type == AssetType::SOUND || type == AssetType::MUSIC; }

// Loads the asset through its type's loader, caching per type when asked.
rt::Ref<rt::Object> load(const std::string& id, std::string type, bool useCache) {
  Registry& r = registry();
  std::unique_lock guard(r.lock);
  // The kit cache comes before the route, so a sound pinned under an id answers even when a
  // library holds that id. Both audio types look in the SOUND table, where pinSound puts its
  // objects.
  if (useCache) {
    auto& kit = r.cache[isAudioType(type) ? std::string(AssetType::SOUND) : type];
    if (auto c = kit.find(id); c != kit.end()) return c->second;
  }
  if (Route to = route(r, id, type); to.library) {
    if (useCache) return fromLibrary(r, to, type, useCache);
    // A load no cache keeps reads and decodes without the registry's lock,
    // so that several threads decode at once.
    guard.unlock();
    return to.library->getAsset(to.name, type).asRef();
  }
  auto it = r.entries.find(id);
  if (it == r.entries.end()) {
    reportMiss(r, id, type);
    return nullptr;
  }
  // A sound and a music asset are the same kind of object: either getter
  // reads either, through one cache, so one id gives one object.
  if (isAudioType(type) && isAudioType(it->second.type)) type = AssetType::SOUND;
  else if (!registryTypeMatches(it->second.type, type)) return nullptr;
  if (useCache) {
    auto& cached = r.cache[type];
    if (auto c = cached.find(id); c != cached.end()) return c->second;
  }
  auto loader = r.loaders.find(type);
  if (loader == r.loaders.end() || !loader->second) return nullptr;
  // The entry and the loader are copied because the iterators may not outlive the unlock below:
  // another thread can replace or erase what they point to.
  const Entry entry = it->second;
  const Assets::Loader decode = loader->second;
  if (!useCache) guard.unlock();  // as above
  auto bytes = readBytes(id, entry);
  // readBytes has already written the reason, so nothing more is reported here.
  if (!bytes) return nullptr;
  std::string why;
  rt::Ref<rt::Object> object = decode(id, *bytes, why);
  if (!object) reportUndecoded(type, id, entry.path, why);
  // Only a decoded object is cached; a failed asset is read and decoded again on the next call.
  if (object && useCache) r.cache[type][id] = object;
  return object;
}

// Call with the registry locked. It goes through every type's table because the id may have been
// cached under a type other than that of its new entry. The library cache is left alone.
void forget(Registry& r, const std::string& id) {
  for (auto& [type, objects] : r.cache) objects.erase(id);
}

}  // namespace

// The entry keeps the pointer, not a copy, so the resource has to outlive the entry. A null
// resource changes nothing, and an entry already under the id stays.
void Assets::registerEmbedded(const std::string& id, const std::string& type, const EmbeddedResource* resource) {
  if (!resource) return;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  forget(r, id);
  // generation() reads the count without the lock, but a lookup that follows it waits for the lock
  // and so sees the finished change.
  ++r.generation;
  r.entries[id] = Entry{type, resource, ""};
}

void Assets::registerFile(const std::string& id, const std::string& type, const std::string& path) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  forget(r, id);
  ++r.generation;
  r.entries[id] = Entry{type, nullptr, path};
}

void Assets::unregister(const std::string& id) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  forget(r, id);
  // Bumped even when the id had no entry, so a new count does not prove that something changed.
  ++r.generation;
  r.entries.erase(id);
}

void Assets::registerEmbeddedResources() {
  // Resources of type "-" get no entry. The others are registered by their address in the table.
  for (const EmbeddedResource& res : embeddedResources())
    if (std::string_view(res.type) != "-") registerEmbedded(res.name, res.type, &res);
}

void Assets::clear() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  ++r.generation;
  r.entries.clear();
  r.cache.clear();
  r.events = nullptr;
  r.libraries.clear();
  r.libraryCache.clear();
  r.pinned.clear();
  r.preloaded = false;
}

void Assets::setPreloaded(bool done) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.preloaded = done;
}

bool Assets::exists(const std::string& id, const std::string& type) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  if (route(r, id, type).library) return true;
  auto it = r.entries.find(id);
  return it != r.entries.end() && registryTypeMatches(it->second.type, type);
}

// Looks at the registry's own entries only; an id that just a library holds gives an empty string.
std::string Assets::getType(const std::string& id) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto it = r.entries.find(id);
  return it == r.entries.end() ? std::string() : it->second.type;
}

std::vector<std::string> Assets::list(const std::string& type) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  std::vector<std::string> ids;
  for (const auto& [id, e] : r.entries)
    if (registryTypeMatches(e.type, type)) ids.push_back(id);
  return ids;
}

rt::Ref<ByteArray> Assets::getBytes(const std::string& id) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  // A library that claims the id has the last word: if it hands back null, the registry's own
  // entry is not tried.
  if (Route to = route(r, id, AssetType::BINARY); to.library)
    return rt::refCast<ByteArray>(to.library->getAsset(to.name, AssetType::BINARY).asRef());
  auto it = r.entries.find(id);
  if (it == r.entries.end()) {
    reportMiss(r, id, AssetType::BINARY);
    return nullptr;
  }
  auto bytes = readBytes(id, it->second);
  return bytes ? rt::New<ByteArray>(std::move(*bytes)) : nullptr;
}

std::optional<std::string> Assets::filePath(const std::string& id) {
  Registry& r = registry();
  // An asset that its library holds as TEXT is found by the first pass, one it holds only as bytes
  // by the second.
  std::lock_guard guard(r.lock);
  // The routes getText takes, in its order.
  for (const char* type : {AssetType::TEXT, AssetType::BINARY})
    if (Route to = route(r, id, type); to.library) return to.library->getPath(to.name);
  auto it = r.entries.find(id);
  if (it == r.entries.end() || it->second.resource) return std::nullopt;
  return it->second.path;
}

uint64_t Assets::generation() { return registry().generation.load(); }

std::optional<std::string> Assets::getText(const std::string& id) {
  {
    // The inner block ends the lock before getBytes takes it again. A library that claims the id
    // as TEXT but gives no string ends the search with nothing, without a try at the bytes.
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (Route to = route(r, id, AssetType::TEXT); to.library) {
      rt::Value text = to.library->getAsset(to.name, AssetType::TEXT);
      if (!text.isString()) return std::nullopt;
      return text.asString();
    }
  }
  rt::Ref<ByteArray> bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  // Built with an explicit size, so zero bytes inside the data are kept.
  return std::string(reinterpret_cast<const char*>(bytes->bytes.data()), bytes->bytes.size());
}

rt::Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  return rt::refCast<BitmapData>(load(id, AssetType::IMAGE, useCache));
}

rt::Ref<rt::Object> Assets::getSound(const std::string& id, bool useCache) {
  return load(id, AssetType::SOUND, useCache);
}

rt::Ref<rt::Object> Assets::getMusic(const std::string& id, bool useCache) {
  return load(id, AssetType::MUSIC, useCache);
}

rt::Ref<rt::Object> Assets::getFont(const std::string& id, bool useCache) {
  return load(id, AssetType::FONT, useCache);
}

// Drops the object from the kit cache's IMAGE table only; a bitmap that a library gave stays in
// the library cache.
void Assets::removeBitmapData(const std::string& id) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.cache[AssetType::IMAGE].erase(id);
}

void Assets::clearCache() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.cache.clear();
  r.libraryCache.clear();
  r.pinned.clear();
}

void Assets::registerLibrary(const std::string& name, const rt::Ref<AssetLibrary>& library) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto it = r.libraries.find(name);
  // This reference keeps the old library alive after the map lets go of it, until its unload has
  // run.
  rt::Ref<AssetLibrary> old = it == r.libraries.end() ? nullptr : it->second;
  // Registering the same library again has to stop here, or the code below would clear its change
  // listener and unload it while it is in use.
  if (old == library) return;
  ++r.generation;
  // Keys are sorted, so those of one library lie together from lower_bound on. The colon in the
  // prefix keeps the keys of "ui2" out when "ui" is replaced.
  const std::string prefix = name + ":";
  for (auto& [table, objects] : r.libraryCache)
    for (auto o = objects.lower_bound(prefix); o != objects.end() && o->first.starts_with(prefix);) o = objects.erase(o);
  if (library) {
    // The old library's listener moves over when it has one; otherwise a change in the new library
    // is passed on as dispatchChange.
    library->onChange = old && old->onChange ? std::move(old->onChange) : std::function<void()>([] { dispatchChange(); });
    r.libraries[name] = library;
  } else if (it != r.libraries.end()) {
    r.libraries.erase(it);
  }
  if (old) {
    // Cleared before unload, so a change that the old library reports while unloading no longer
    // reaches the listeners.
    old->onChange = nullptr;
    old->unload();
  }
}

rt::Ref<AssetLibrary> Assets::getLibrary(const std::string& name) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto it = r.libraries.find(name);
  return it == r.libraries.end() ? nullptr : it->second;
}

void Assets::clearLibraryCache() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  for (const char* table : {"audio", "font", "image"}) r.libraryCache[table].clear();
}

void Assets::pinSound(const std::string& id, const rt::Ref<rt::Object>& sound) {
  // A null sound is ignored, so an id is not pinned without an object.
  if (!sound) return;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.cache[AssetType::SOUND][id] = sound;
  r.pinned.insert(id);
}

// Collects the sounds to keep, empties the whole cache, then puts them back. dropPinned runs with
// the registry locked and is asked only about pinned ids that still have a cached sound.
void Assets::clearKitCache(const std::function<bool(const std::string& id)>& dropPinned) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  std::map<std::string, rt::Ref<rt::Object>, std::less<>> kept;
  std::set<std::string, std::less<>> stillPinned;
  auto& sounds = r.cache[AssetType::SOUND];
  for (const std::string& id : r.pinned) {
    auto s = sounds.find(id);
    // An id whose sound has left the table loses its pin here, as does one that dropPinned answers
    // true for.
    if (s == sounds.end() || (dropPinned && dropPinned(id))) continue;
    // The reference is copied before the cache is cleared, which keeps the sound alive and makes
    // later reads give the same object.
    kept.emplace(id, s->second);
    stillPinned.insert(id);
  }
  r.cache.clear();
  if (!kept.empty()) r.cache[AssetType::SOUND] = std::move(kept);
  r.pinned = std::move(stillPinned);
}

rt::Ref<rt::Object> Assets::fromBytes(const std::string& type, const std::string& id, const std::vector<uint8_t>& bytes,
                                      const std::string& path) {
  // The loader is copied out under the lock, so setLoader can replace or remove it while this call
  // is still decoding.
  Loader decode;
  {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto loader = r.loaders.find(type);
    // A type without a loader gives null with no diagnostic line, unlike bytes that do not decode.
    if (loader == r.loaders.end() || !loader->second) return nullptr;
    decode = loader->second;
  }
  // Decoded outside the lock: images decode on several threads at once.
  std::string why;
  rt::Ref<rt::Object> object = decode(id, bytes, why);
  if (!object) reportUndecoded(type, id, path, why);
  return object;
}

// Works on the calling thread: the file is read and decoded before the function returns, so the
// future is ready at once. Failures are stored in it as rt::Error, to be raised by get().
AssetLibrary::Future Assets::loadFile(const std::string& type, const std::string& path) {
  std::promise<rt::Value> done;
  rt::FileBytes read = readFile(path);
  std::optional<std::vector<uint8_t>> bytes;
  if (read.ok()) bytes = std::move(read.bytes);
  if (!bytes) {
    done.set_exception(std::make_exception_ptr(rt::Error("Assets: cannot read \"" + path + "\": it " + read.error)));
  } else if (type.empty() || type == AssetType::BINARY) {
    done.set_value(rt::Value(rt::New<ByteArray>(std::move(*bytes))));
  } else if (type == AssetType::TEXT) {
    done.set_value(rt::Value(AssetLibrary::decodeText(*bytes)));
  } else if (rt::Ref<rt::Object> object = fromBytes(type, path, *bytes, path)) {
    done.set_value(rt::Value(object));
  } else {
    // Carries no decoder reason; when a loader refused the bytes, fromBytes has already reported
    // it.
    done.set_exception(std::make_exception_ptr(rt::Error("Assets: \"" + path + "\" does not decode as " + type)));
  }
  return done.get_future().share();
}

// Affects later decodes only; objects already in a cache stay as they are.
void Assets::setLoader(const std::string& type, Loader loader) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  if (loader) r.loaders[type] = std::move(loader);
  else r.loaders.erase(type);
}

void Assets::addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener) {
  events().addEventListener(type, listener);
}

void Assets::removeEventListener(const std::string& type, const rt::Ref<rt::Function>& listener) {
  events().removeEventListener(type, listener);
}

bool Assets::hasEventListener(const std::string& type) { return events().hasEventListener(type); }

void Assets::dispatchChange() {
  // Bumped before the event goes out, so a listener that compares generations already sees the new
  // count.
  ++registry().generation;
  // Holding a reference keeps the dispatcher alive when a listener calls clear. The registry's
  // lock is not held by this function during dispatch, so listeners on this thread do not make
  // other threads wait for it.
  rt::Ref<EventDispatcher> target(&events());
  target->dispatchEvent(rt::New<Event>(Event::CHANGE));
}

// The name is turned into text and also used as the member, so the published name and the constant
// cannot drift apart.
#define GX_ASSET_TYPE(Name_) staticGetter(#Name_, [] { return std::string(AssetType::Name_); })
GX_DEFINE_CLASS(AssetType, "stagekit.utils.AssetType") {
  c.GX_ASSET_TYPE(BINARY).GX_ASSET_TYPE(FONT).GX_ASSET_TYPE(IMAGE).GX_ASSET_TYPE(MUSIC).GX_ASSET_TYPE(SOUND).GX_ASSET_TYPE(
      TEXT);
}
#undef GX_ASSET_TYPE

GX_DEFINE_CLASS(Assets, "stagekit.utils.Assets") {
  // The value lists repeat the defaults declared in the header, an empty type and a true useCache,
  // and have to be changed together with them. Registration, libraries and loaders are not
  // published here.
  c.staticMethod("exists", &Assets::exists, {rt::Value(), std::string()})
      .staticMethod("getType", &Assets::getType)
      .staticMethod("getBytes", &Assets::getBytes)
      .staticMethod("getText", &Assets::getText)
      .staticMethod("getBitmapData", &Assets::getBitmapData, {rt::Value(), true})
      .staticMethod("getSound", &Assets::getSound, {rt::Value(), true})
      .staticMethod("getMusic", &Assets::getMusic, {rt::Value(), true})
      .staticMethod("getFont", &Assets::getFont, {rt::Value(), true})
      .staticMethod("addEventListener", &Assets::addEventListener)
      .staticMethod("removeEventListener", &Assets::removeEventListener)
      .staticMethod("hasEventListener", &Assets::hasEventListener);
}

}  // namespace platform
