#pragma once
// The graphics cache of the run (GxG.bitmap): text keys to cached graphics,
// the rules that turn sources into keys, and the rules by which graphics
// leave the cache (at every state switch, on request, when no longer used).
//
// A graphic source is a GxGraphic, a display-kit BitmapData, or an asset id
// (text). The map is shared between the main thread and the caching screen's
// loader thread: every operation holds one re-entrant lock for its whole run,
// and the graphic's static constructors hold it from their first look-up until
// the new graphic is stored. Walks over the cache take a snapshot of the keys
// first, so removing entries during a walk is safe.
//
// The four operations the game loop calls (clearCache, reset, onContext,
// onAssetsReload) are virtual, so that loop tests can watch them.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/GxAssetCatalogue.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "runtime/Maps.h"

namespace gx {

class BitmapFrontEnd : public rt::Object {
  GX_CLASS(BitmapFrontEnd, rt::Object)
 public:
  using Key = std::optional<std::string>;

  void construct();

  // The cache of the run, GxG.bitmap (made by the facade's statics, or here
  // when asked for first).
  static rt::Ref<BitmapFrontEnd> instance();
  // The storage of GxG.bitmap: the facade names it, the cache's own layer
  // holds it.
  static rt::Ref<BitmapFrontEnd> current;
  static void setInstance(rt::Ref<BitmapFrontEnd> cache);
  // The asset catalogue behind asset ids; null: no id names an asset.
  static GxAssetCatalogue* assets();
  static void setAssets(std::shared_ptr<GxAssetCatalogue> catalogue);
  // Asks the render context for its largest texture side; the program's
  // start-up installs it with the renderer. Unset (headless): maxTextureSize is 0.
  static std::function<int32_t()> maxTextureSizeQuery;

  // The lock of every cache operation; the graphic's static constructors
  // hold it too.
  std::recursive_mutex& lock() { return _lock; }

  rt::Ref<GxFrame> get_whitePixel();
  // The render context's largest texture side; 0 without a context.
  int32_t get_maxTextureSize() const;

  rt::Ref<GxGraphic> add(const rt::Value& source, bool unique = false, Key key = std::nullopt);
  rt::Ref<GxGraphic> create(int32_t width, int32_t height, int32_t color, bool unique = false,
                            Key key = std::nullopt);
  rt::Ref<GxGraphic> get(const Key& key);
  bool checkCache(const Key& key);
  rt::Ref<GxGraphic> addGraphic(const rt::Ref<GxGraphic>& graphic);

  std::string generateKey(const Key& systemKey, const Key& userKey, bool unique = false);
  std::string getUniqueKey(Key baseKey = std::nullopt);
  // Does not release its arguments.
  std::string getKeyWithSpacesAndBorders(const std::string& baseKey, const rt::Ref<GxPoint>& frameSize = nullptr,
                                         const rt::Ref<GxPoint>& frameSpacing = nullptr,
                                         const rt::Ref<GxPoint>& frameBorder = nullptr,
                                         const rt::Ref<GxRect>& region = nullptr);
  std::string getKeyForClass(const rt::Ref<GxBitmapClass>& source) const;
  Key findKeyForBitmap(const rt::Ref<platform::BitmapData>& bitmap);

  void remove(const rt::Ref<GxGraphic>& graphic);
  void removeKey(const Key& key);
  void removeByKey(const Key& key);
  void removeIfNoUse(const rt::Ref<GxGraphic>& graphic);
  virtual void clearCache();
  void clearUnused();
  virtual void reset();

  void dumpCache();
  void undumpCache();
  virtual void onContext();
  virtual void onAssetsReload(const rt::Value& event = rt::Value());

  // The number of cached graphics (tests, diagnostics).
  size_t size();

 private:
  // Key to graphic; insertion-ordered with a hash index.
  rt::Ref<rt::StringMap> _cache;
  rt::Ref<GxFrame> _whitePixel;
  int32_t _lastUniqueKeyIndex = 0;

  std::vector<std::string> snapshotKeys();
  rt::Ref<GxGraphic> lookUp(std::string_view key);
  std::recursive_mutex _lock;
};

}  // namespace gx
