#pragma once
// The kit's asset registry: asset ids to entries (a type and a source, an
// embedded resource or a file), typed getters through pluggable loaders, and
// the "change" event that tells listeners the assets were reloaded.
//
// An unknown id, a type that does not match, a missing loader or a source
// that cannot be read or decoded gives false or null, never an error. Images
// decode through the bitmap layer's PNG reader; the audio layer plugs in the
// sound loaders; no font loader is plugged in. The registry is
// shared with worker threads (the caching screen): every operation locks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // do not decode.
  using Loader = std::function<rt::Ref<rt::Object>(const std::string& id, const std::vector<uint8_t>& bytes)>;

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
  // A new bitmap unless useCache and one was cached for the id.
  static rt::Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  // A SOUND or a MUSIC asset, either way through one cache: one id, one object.
  static rt::Ref<rt::Object> getSound(const std::string& id, bool useCache = true);
  static rt::Ref<rt::Object> getMusic(const std::string& id, bool useCache = true);
  static rt::Ref<rt::Object> getFont(const std::string& id, bool useCache = true);
  // Drops a cached bitmap.
  static void removeBitmapData(const std::string& id);
  static void clearCache();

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
