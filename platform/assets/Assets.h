#pragma once
// The kit's asset registry: asset ids to entries (a type and a source, an
// embedded resource or a file), typed getters through pluggable loaders, and
// the "change" event that tells listeners the assets were reloaded.
//
// An unknown id, a type that does not match, a missing loader or a source
// that cannot be read or decoded gives false or null, never an error. Images
// decode through the bitmap layer's PNG reader; the sound and font loaders
// are plugged in by the layers that make those objects. A refusal is one
// diagnostic line with the decoder's reason. The registry is
// shared with worker threads (the caching screen): every operation locks.
//
// Named libraries: an id splits at its first ":" into a library name (none or
// empty: "default") and the name within it. A registered library that has
// the asset answers it; the registry's own entries (the engine's embedded
// resources, registered files) answer every id no library holds, under the
// whole id. Objects a library hands out are cached in the library cache
// (audio, font and image tables, keys "library:name"); the kit cache holds
// the registry's own objects and the sounds pinned for the run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/ByteArray.h"
#include "platform/display/EventDispatcher.h"

namespace platform {

// The types of assets (texts as the kit spells them).
struct AssetType : public rt::Object {
  GX_CLASS(AssetType, rt::Object)
 public:
  static const char* const BINARY;
  static const char* const FONT;
  static const char* const IMAGE;
  static const char* const MUSIC;
  static const char* const SOUND;
  static const char* const TEXT;
};

class Assets : public rt::Object {
  GX_CLASS(Assets, rt::Object)
 public:
  // Turns an asset's bytes into the object its type stands for; null when they
  // do not decode, with the decoder's reason in `why`.
  using Loader =
      std::function<rt::Ref<rt::Object>(const std::string& id, const std::vector<uint8_t>& bytes, std::string& why)>;

  static void registerEmbedded(const std::string& id, const std::string& type, const EmbeddedResource* resource);
  static void registerFile(const std::string& id, const std::string& type, const std::string& path);
  static void unregister(const std::string& id);
  // The embedded resources that have an asset type, each under its name.
  static void registerEmbeddedResources();
  // Forgets every entry, cached object and listener; keeps the loaders.
  static void clear();

  // With a type, also whether the asset is of that type; BINARY matches every
  // asset (any asset can be read as bytes). An empty type matches any.
  static bool exists(const std::string& id, const std::string& type = "");
  static std::string getType(const std::string& id);
  static std::vector<std::string> list(const std::string& type = "");

  static rt::Ref<ByteArray> getBytes(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  // The file an asset's text comes from (through the route getText takes),
  // when it comes from a file; nothing for an embedded or unknown one.
  static std::optional<std::string> filePath(const std::string& id);
  // Counts the changes that may route an id elsewhere or make its text read
  // differently: an entry or library registered, replaced or removed, the
  // registry cleared, a change dispatched.
  static uint64_t generation();
  // A new bitmap unless useCache and one was cached for the id.
  static rt::Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  // A SOUND or a MUSIC asset, either way through one cache: one id, one object.
  static rt::Ref<rt::Object> getSound(const std::string& id, bool useCache = true);
  static rt::Ref<rt::Object> getMusic(const std::string& id, bool useCache = true);
  static rt::Ref<rt::Object> getFont(const std::string& id, bool useCache = true);
  // Drops a cached bitmap.
  static void removeBitmapData(const std::string& id);
  // Empties the kit cache and the library cache, pins included.
  static void clearCache();

  // Library name to manifest path, for loadLibrary.
  static void setLibraryPath(const std::string& name, const std::string& manifestPath);
  static std::optional<std::string> getLibraryPath(const std::string& name);
  static void clearLibraryPaths();
  // The library of that name: the registered one's own load, else the one
  // made from its manifest (the path set for the name, else the name
  // itself; "x.bundle" means "x.bundle/library.json"), registered under the
  // name after its preload entries loaded. The future holds the library, or
  // null with one diagnostic line when the manifest cannot be read, parsed
  // or made into a library.
  static AssetLibrary::Future loadLibrary(const std::string& name,
                                          const std::function<void(int32_t loaded, int32_t total)>& progress = {});
  // Whether the application's preloader has completed (a missing library's
  // message says it may not be preloaded yet).
  static void setPreloaded(bool done);

  // Registers a library under a name (null removes it). Replacing one drops
  // the library cache's keys of that name, moves the change listener to the
  // new library and calls the old one's unload.
  static void registerLibrary(const std::string& name, const rt::Ref<AssetLibrary>& library);
  static rt::Ref<AssetLibrary> getLibrary(const std::string& name);
  // Empties the library cache's audio, then font, then image table.
  static void clearLibraryCache();
  // Puts a sound in the kit cache for the rest of the run.
  static void pinSound(const std::string& id, const rt::Ref<rt::Object>& sound);
  // Empties the kit cache except the pinned sounds for which dropPinned
  // (when given) answers false.
  static void clearKitCache(const std::function<bool(const std::string& id)>& dropPinned = {});

  // An object from bytes by the type's loader (IMAGE, SOUND, MUSIC, FONT);
  // null when there is no loader or the bytes do not decode, with one line
  // naming the id and the file the bytes came from (path, when given).
  static rt::Ref<rt::Object> fromBytes(const std::string& type, const std::string& id, const std::vector<uint8_t>& bytes,
                                       const std::string& path = std::string());
  // A file loaded as the type (BINARY or no type: bytes, TEXT: text, else
  // through fromBytes); the future holds the error when it cannot be read or
  // decoded (an empty path included).
  static AssetLibrary::Future loadFile(const std::string& type, const std::string& path);

  // The loader of IMAGE (set by the start-up to the PNG reader), SOUND, MUSIC
  // or FONT; an empty loader removes it.
  static void setLoader(const std::string& type, Loader loader);

  // "change": the assets were reloaded.
  static void addEventListener(const std::string& type, const rt::Ref<rt::Function>& listener);
  static void removeEventListener(const std::string& type, const rt::Ref<rt::Function>& listener);
  static bool hasEventListener(const std::string& type);
  static void dispatchChange();
};

}  // namespace platform
