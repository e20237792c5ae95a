/*
 * Serves assets from files_, a table from name to type and path that addFile, addEntry or
 * fromManifest fills. The get functions wait for the file: getBytes finds the path and reads it,
 * and the font, image, audio and text getters build on those bytes. The load functions instead
 * hand the path to Assets::loadFile and return its future. Most of these steps call virtual
 * methods, so a subclass that overrides getPath or getBytes changes the getters built on them too.
 */
#include "platform/assets/AssetLibrary.h"

#include "platform/assets/AssetManifest.h"
#include "platform/assets/AssetPath.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace platform {

namespace {

bool isAudio(const std::string& type) { return type == AssetType::SOUND || type == AssetType::MUSIC; }

// Any asset reads as bytes, bytes read as text, and the two audio types
// serve for each other.
bool typeMatches(const std::string& have, const std::string& want) {
  // The match is not symmetric: an IMAGE entry serves a request for BINARY, but a BINARY entry
  // does not serve one for IMAGE.
  return want.empty() || want == AssetType::BINARY || want == have || (isAudio(want) && isAudio(have)) ||
         (want == AssetType::TEXT && have == AssetType::BINARY);
}

bool knownType(const std::string& type) {
  // TEMPLATE counts as known, so a manifest entry of that type is kept and listed, though getAsset
  // raises for it.
  for (const char* t : {AssetType::BINARY, AssetType::FONT, AssetType::IMAGE, AssetType::MUSIC, AssetType::SOUND,
                        AssetType::TEXT, "TEMPLATE"})
    if (type == t) return true;
  return false;
}

std::string resolved(const std::string& root, const std::string& path) {
  return AssetPath::normalize(root + "/" + path);
}

// The library object a manifest asks for: the standard one, or its type
// made by name with its arguments.
rt::Ref<AssetLibrary> makeLibrary(const AssetManifest& m) {
  if (!m.libraryType || m.libraryType->empty()) return rt::New<AssetLibrary>();
  rt::Value type = rt::resolveClass(*m.libraryType);
  if (type.isNull()) {
    GX_TRACE("Could not find library type: " + *m.libraryType);
    return nullptr;
  }
  std::vector<rt::Value> args;
  // Every constructor argument goes in as a string value; a library type that wants numbers has to
  // convert them itself.
  for (const std::string& a : m.libraryArgs) args.push_back(rt::Value(a));
  try {
    return rt::refCast<AssetLibrary>(rt::createInstance(type, args).asRef());
  } catch (const rt::Error& e) {
    GX_TRACE("Could not make library type " + *m.libraryType + ": " + e.value().toString());
    return nullptr;
  }
}

// The promise is fulfilled before its future is taken, so get() on the result returns without
// waiting. The shared state outlives the local promise.
AssetLibrary::Future ready(rt::Value value) {
  std::promise<rt::Value> done;
  done.set_value(std::move(value));
  return done.get_future().share();
}

}  // namespace

void AssetLibrary::addFile(const std::string& name, const std::string& type, const std::string& path) {
  // Replaces an entry that already has this name. The 100 is the size used as preload weight,
  // which counts only if preload is set.
  files_[name] = File{type, path, {}, 100, false, {}};
}

void AssetLibrary::addEntry(const std::string& name, const std::string& type, const std::string& path,
                            std::vector<std::string> pathGroup, int32_t size, bool preload,
                            const std::string& className) {
  files_[name] = File{type, path, std::move(pathGroup), size, preload, className};
}

int32_t AssetLibrary::preloadWeight() const {
  int32_t total = 0;
  for (const auto& [name, file] : files_)
    if (file.preload) total += file.size;
  return total;
}

// Loads one entry after another, in name order because files_ is a sorted map, and blocks until
// the last is done. With marked sizes of 100, 50 and 100, progress hears (100, 250), (150, 250)
// and (250, 250). With no marked entry it is not called at all.
void AssetLibrary::preload(const std::function<void(int32_t loaded, int32_t total)>& progress) {
  const int32_t total = preloadWeight();
  int32_t loaded = 0;
  for (const auto& [name, file] : files_) {
    if (!file.preload) continue;
    try {
      (void)loadAsset(name, file.type).get();
    } catch (const rt::Error& e) {
      GX_TRACE("AssetLibrary: preloading \"" + name + "\" failed: " + e.value().toString());
    }
    // Counted after a failure too, so that loaded still reaches total at the end.
    loaded += file.size;
    if (progress) progress(loaded, total);
  }
}

rt::Ref<AssetLibrary> AssetLibrary::fromManifest(const rt::Ref<AssetManifest>& manifest) {
  if (!manifest) return nullptr;
  rt::Ref<AssetLibrary> library = makeLibrary(*manifest);
  if (!library) return nullptr;
  for (const AssetManifest::Entry& e : manifest->assets) {
    if (!knownType(e.type)) {
      GX_TRACE("Unknown asset type: " + e.type);
      // One unknown type costs only its own entry; the rest of the manifest is still added.
      continue;
    }
    std::vector<std::string> group;
    for (const std::string& p : e.pathGroup) group.push_back(resolved(manifest->rootPath, p));
    // An entry without a path keeps an empty one. Joining it to the root would make it name the
    // root folder instead.
    library->addEntry(e.id, e.type, e.path ? resolved(manifest->rootPath, *e.path) : std::string(), std::move(group),
                      e.size, e.preload, e.className);
  }
  return library;
}

// Looks only at the table, so true does not mean that the file can be read.
bool AssetLibrary::exists(const std::string& id, const std::string& type) {
  auto it = files_.find(id);
  return it != files_.end() && typeMatches(it->second.type, type);
}

// The requested type alone chooses the getter; the type stored with the entry is not compared. An
// empty type, which exists accepts as a match for anything, ends in the last throw here.
rt::Value AssetLibrary::getAsset(const std::string& id, const std::string& type) {
  if (type == AssetType::BINARY) return rt::Value(getBytes(id));
  if (type == AssetType::FONT) return rt::Value(getFont(id));
  if (type == AssetType::IMAGE) return rt::Value(getImage(id));
  if (isAudio(type)) return rt::Value(getAudioBuffer(id));
  if (type == AssetType::TEXT) {
    auto text = getText(id);
    // A missing text becomes a null value, while an empty file gives an empty string.
    return text ? rt::Value(*text) : rt::Value();
  }
  if (type == "TEMPLATE") throw rt::Error("Not sure how to get template: " + id);
  throw rt::Error("Unknown asset type: " + type);
}

// Decodes as SOUND even when the entry is MUSIC. The empty fallback path matters for a subclass
// whose getBytes serves an id that getPath does not know.
rt::Ref<rt::Object> AssetLibrary::getAudioBuffer(const std::string& id) {
  rt::Ref<ByteArray> bytes = getBytes(id);
  return bytes ? Assets::fromBytes(AssetType::SOUND, id, bytes->bytes, getPath(id).value_or("")) : nullptr;
}

// Null covers both an unknown id and a file whose load raised an rt::Error, so a caller cannot
// tell the two apart. The get() waits for the load.
rt::Ref<ByteArray> AssetLibrary::getBytes(const std::string& id) {
  auto path = getPath(id);
  if (!path) return nullptr;
  try {
    return rt::refCast<ByteArray>(Assets::loadFile(AssetType::BINARY, *path).get().asRef());
  } catch (const rt::Error&) {
    return nullptr;
  }
}

rt::Ref<rt::Object> AssetLibrary::getFont(const std::string& id) {
  rt::Ref<ByteArray> bytes = getBytes(id);
  return bytes ? Assets::fromBytes(AssetType::FONT, id, bytes->bytes, getPath(id).value_or("")) : nullptr;
}

rt::Ref<BitmapData> AssetLibrary::getImage(const std::string& id) {
  rt::Ref<ByteArray> bytes = getBytes(id);
  return bytes ? rt::refCast<BitmapData>(Assets::fromBytes(AssetType::IMAGE, id, bytes->bytes, getPath(id).value_or("")))
               : nullptr;
}

// An entry stored without a path gives an empty string, not nullopt, so callers go on and try to
// load it.
std::optional<std::string> AssetLibrary::getPath(const std::string& id) {
  auto it = files_.find(id);
  if (it == files_.end()) return std::nullopt;
  return it->second.path;
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
  rt::Ref<ByteArray> bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return decodeText(bytes->bytes);
}

bool AssetLibrary::isLocal(const std::string& id, const std::string& type) { return exists(id, type); }

// Names come out sorted. The filter is typeMatches, so asking for TEXT lists BINARY entries as
// well, and an empty type lists everything.
std::vector<std::string> AssetLibrary::list(const std::string& type) {
  std::vector<std::string> names;
  for (const auto& [name, file] : files_)
    if (typeMatches(file.type, type)) names.push_back(name);
  return names;
}

AssetLibrary::Future AssetLibrary::loadAsset(const std::string& id, const std::string& type) {
  if (type == AssetType::TEXT) return loadText(id);
  if (type == AssetType::FONT) return loadFont(id);
  if (type == AssetType::IMAGE) return loadImage(id);
  if (isAudio(type)) return loadAudioBuffer(id);
  // Any other type, the empty one and TEMPLATE included, loads as bytes, where getAsset would
  // raise.
  return loadBytes(id);
}

AssetLibrary::Future AssetLibrary::load() { return ready(rt::Value(this)); }

// An unknown id becomes an empty path here and in the four loaders below, so the failure is met
// when the future is read, not at this call.
AssetLibrary::Future AssetLibrary::loadAudioBuffer(const std::string& id) {
  return Assets::loadFile(AssetType::SOUND, getPath(id).value_or(""));
}

AssetLibrary::Future AssetLibrary::loadBytes(const std::string& id) {
  return Assets::loadFile(AssetType::BINARY, getPath(id).value_or(""));
}

AssetLibrary::Future AssetLibrary::loadFont(const std::string& id) {
  return Assets::loadFile(AssetType::FONT, getPath(id).value_or(""));
}

AssetLibrary::Future AssetLibrary::loadImage(const std::string& id) {
  return Assets::loadFile(AssetType::IMAGE, getPath(id).value_or(""));
}

AssetLibrary::Future AssetLibrary::loadText(const std::string& id) {
  return Assets::loadFile(AssetType::TEXT, getPath(id).value_or(""));
}

// The base keeps no decoded assets, just the table, and that has to stay for later requests.
void AssetLibrary::unload() {}

std::string AssetLibrary::decodeText(const std::vector<uint8_t>& bytes) {
  size_t start = 0;
  // The size test comes first so that short files are not read past their end. The bytes EF BB BF
  // 41 give "A", and a file holding the mark alone gives an empty string.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
  return std::string(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start);
}

GX_DEFINE_CLASS(AssetLibrary, "stagekit.utils.AssetLibrary") {
  c.method("exists", &AssetLibrary::exists)
      .method("getAsset", &AssetLibrary::getAsset)
      .method("getBytes", &AssetLibrary::getBytes)
      .method("getPath", &AssetLibrary::getPath)
      .method("getText", &AssetLibrary::getText)
      .method("isLocal", &AssetLibrary::isLocal)
      .method("unload", &AssetLibrary::unload);
}

}  // namespace platform
