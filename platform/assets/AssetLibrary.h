#pragma once
// A named library of assets in the registry (platform::Assets): the registry
// splits an id at its first ":" into a library name and the name within it,
// and asks the library by these operations. The base serves files it was
// given (name, type, path); subclasses (the mod overlay, a game's library)
// override what they serve differently.
//
// Types are the registry's texts (AssetType); an empty type is "no type".
// Asynchronous loads give futures: one for an empty or unreadable path holds
// the error that reading it raised.
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/ByteArray.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class AssetLibrary : public rt::Object {
  GX_CLASS(AssetLibrary, rt::Object)
 public:
  using Future = std::shared_future<rt::Value>;

  void construct() {}

  // The library's own table: name to a file of that type.
  void addFile(const std::string& name, const std::string& type, const std::string& path);
  // A manifest's entry, with what the manifest says of it beside the file.
  void addEntry(const std::string& name, const std::string& type, const std::string& path,
                std::vector<std::string> pathGroup, int32_t size, bool preload, const std::string& className);
  // The summed "size" of the entries marked preload (100 for one without).
  int32_t preloadWeight() const;
  // Loads every entry marked preload by its type; `progress` hears the
  // summed sizes loaded so far and the total.
  void preload(const std::function<void(int32_t loaded, int32_t total)>& progress = {});

  // A standard library (or the manifest's "libraryType", made with its
  // "libraryArgs") holding the manifest's entries, paths resolved against
  // its root folder and normalised; null when the type names no class.
  // An entry of none of the seven types is left out with its message.
  static rt::Ref<AssetLibrary> fromManifest(const rt::Ref<class AssetManifest>& manifest);

  virtual bool exists(const std::string& id, const std::string& type);
  // Dispatches by type to the getters below; raises for TEMPLATE and for a
  // type it does not know.
  virtual rt::Value getAsset(const std::string& id, const std::string& type);
  virtual rt::Ref<rt::Object> getAudioBuffer(const std::string& id);
  virtual rt::Ref<ByteArray> getBytes(const std::string& id);
  virtual rt::Ref<rt::Object> getFont(const std::string& id);
  virtual rt::Ref<BitmapData> getImage(const std::string& id);
  virtual std::optional<std::string> getPath(const std::string& id);
  // The library's own bytes of the id as text.
  virtual std::optional<std::string> getText(const std::string& id);
  virtual bool isLocal(const std::string& id, const std::string& type);
  virtual std::vector<std::string> list(const std::string& type);
  virtual Future loadAsset(const std::string& id, const std::string& type);
  // Nothing to prepare: a future that holds the library itself.
  virtual Future load();
  virtual Future loadAudioBuffer(const std::string& id);
  virtual Future loadBytes(const std::string& id);
  virtual Future loadFont(const std::string& id);
  virtual Future loadImage(const std::string& id);
  virtual Future loadText(const std::string& id);
  // Drops cached data only; the library goes on serving.
  virtual void unload();

  // The registry's listener for this library's changes (moved to the
  // library that replaces it under its name).
  std::function<void()> onChange;

  // Text of bytes read from a file: a leading UTF-8 byte order mark is
  // dropped, every other byte kept as it is.
  static std::string decodeText(const std::vector<uint8_t>& bytes);

 private:
  struct File {
    std::string type;
    std::string path;
    std::vector<std::string> pathGroup;
    int32_t size = 100;
    bool preload = false;
    std::string className;
  };
  std::map<std::string, File, std::less<>> files_;
};

}  // namespace platform
