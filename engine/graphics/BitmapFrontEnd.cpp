/*
 * Keeps graphics in a map from text key to graphic, so that a source can be loaded once and found
 * again. Graphics are made through add and create, which pass the work to GxGraphic, and
 * addGraphic stores a finished one in the map. The removal methods differ in what they spare:
 * reset takes out every graphic, while clearCache, clearUnused and removeIfNoUse leave those that
 * persist or are in use. Public methods that touch the map hold one recursive lock, and the
 * private helpers lookUp and snapshotKeys count on their caller for it.
 */
#include "engine/graphics/BitmapFrontEnd.h"

#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {
// Held inside a function so that the pointer is built on first use, whatever order the program's
// statics start in. It is empty until setAssets is called.
std::shared_ptr<GxAssetCatalogue>& sharedAssets() {
  static std::shared_ptr<GxAssetCatalogue> assets;
  return assets;
}
}  // namespace

std::function<int32_t()> BitmapFrontEnd::maxTextureSizeQuery;
rt::Ref<BitmapFrontEnd> BitmapFrontEnd::current;

rt::Ref<BitmapFrontEnd> BitmapFrontEnd::instance() {
  // The facade makes it with its statics; a cache asked for before that (or
  // after the facade let go of it) is made here, once.
  static std::mutex making;
  // Keeps two threads that ask at the same time from each making a cache.
  std::lock_guard<std::mutex> hold(making);
  if (!current) current = rt::New<BitmapFrontEnd>();
  return current;
}
void BitmapFrontEnd::setInstance(rt::Ref<BitmapFrontEnd> cache) { current = std::move(cache); }
// The plain pointer does not keep the catalogue alive; ownership stays with the shared pointer,
// which setAssets may replace. It is null when no catalogue is set.
GxAssetCatalogue* BitmapFrontEnd::assets() { return sharedAssets().get(); }
void BitmapFrontEnd::setAssets(std::shared_ptr<GxAssetCatalogue> catalogue) { sharedAssets() = std::move(catalogue); }

// On a new object reset finds no map and creates it.
void BitmapFrontEnd::construct() {
  _lastUniqueKeyIndex = 0;
  reset();
}

rt::Ref<GxFrame> BitmapFrontEnd::get_whitePixel() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  // Made on first use and kept. If any step below fails the field stays null, and the next call
  // tries again.
  if (!_whitePixel) {
    auto pixels = rt::New<platform::BitmapData>(10, 10, true, int32_t(0xFFFFFFFF));
    auto g = add(rt::Value(pixels), true, std::string("whitePixels"));
    if (!g) return nullptr;
    // Without this, clearCache could destroy the graphic whenever nothing counts as using it,
    // while _whitePixel still pointed at its frame.
    g->persist = true;
    if (auto image = g->get_imageFrame()) _whitePixel = image->get_frame();
  }
  return _whitePixel;
}

// Gives 0 as long as no query has been installed.
int32_t BitmapFrontEnd::get_maxTextureSize() const { return maxTextureSizeQuery ? maxTextureSizeQuery() : 0; }

// Accepts an existing graphic, a bitmap or a text asset key, tested in that order. Null or a value
// of any other kind gives a null result.
rt::Ref<GxGraphic> BitmapFrontEnd::add(const rt::Value& source, bool unique, Key key) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (source.isNull()) return nullptr;
  if (auto* g = source.as<GxGraphic>()) return GxGraphic::fromGraphic(rt::Ref<GxGraphic>(g), unique, std::move(key));
  if (auto* b = source.as<platform::BitmapData>())
    return GxGraphic::fromBitmapData(rt::Ref<platform::BitmapData>(b), unique, std::move(key));
  if (!source.isString()) return nullptr;
  return GxGraphic::fromAssetKey(source.asString(), unique, std::move(key));
}

rt::Ref<GxGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, int32_t color, bool unique, Key key) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  return GxGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

// Takes no lock itself. A missing map, an unknown key and an entry that is not a graphic all give
// null.
rt::Ref<GxGraphic> BitmapFrontEnd::lookUp(std::string_view key) {
  const rt::Value* v = _cache ? _cache->find(std::string(key)) : nullptr;
  return v ? rt::Ref<GxGraphic>(v->as<GxGraphic>()) : nullptr;
}

rt::Ref<GxGraphic> BitmapFrontEnd::get(const Key& key) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  return key ? lookUp(*key) : nullptr;
}

bool BitmapFrontEnd::checkCache(const Key& key) { return bool(get(key)); }

// An entry already stored under the same key is replaced. A null graphic is handed straight back
// and stores nothing.
rt::Ref<GxGraphic> BitmapFrontEnd::addGraphic(const rt::Ref<GxGraphic>& graphic) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!graphic) return graphic;
  if (!_cache) _cache = rt::New<rt::StringMap>();
  // A graphic without a key is stored under the text "null", as a null key
  // turns into text when it becomes a map key.
  _cache->set(graphic->key.value_or("null"), rt::Value(graphic));
  return graphic;
}

// The user's key wins over the system's. When uniqueness is not asked for, the key is returned
// even if the cache already has it, which lets a caller find the graphic stored there.
std::string BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey, bool unique) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  Key key = userKey ? userKey : systemKey;
  if (unique || !key) return getUniqueKey(key);
  return *key;
}

// Returns the base itself while it is free, otherwise adds a number. The counter is shared by all
// bases: with "pixels" taken and the counter at 0 the result is "pixels1", and a taken "hero"
// asked for next tries "hero2" first. The key is not reserved, so until a graphic is stored under
// it a second call can return the same one.
std::string BitmapFrontEnd::getUniqueKey(Key baseKey) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  std::string base = baseKey.value_or("pixels");
  if (!lookUp(base)) return base;
  int32_t i = _lastUniqueKeyIndex;
  std::string candidate;
  do {
    // Wraps round on overflow, which a plain signed addition may not do in C++.
    i = rt::wrapAdd(i, 1);
    candidate = base + rt::intToString(i);
  } while (lookUp(candidate));
  _lastUniqueKeyIndex = i;
  return candidate;
}

std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& baseKey, const rt::Ref<GxPoint>& frameSize,
                                                       const rt::Ref<GxPoint>& frameSpacing,
                                                       const rt::Ref<GxPoint>& frameBorder,
                                                       const rt::Ref<GxRect>& region) {
  using rt::numberToString;
  // The parts are added in a fixed order, each with its own label and left out when null, so equal
  // settings give equal keys and a spacing cannot be mistaken for a border.
  std::string key = baseKey;
  if (region) {
    key += "_Region:" + numberToString(region->x) + "_" + numberToString(region->y) + "_" +
           numberToString(region->width) + "_" + numberToString(region->height);
  }
  auto pair = [&](const char* label, const rt::Ref<GxPoint>& p) {
    if (p) key += std::string(label) + numberToString(p->x) + "_" + numberToString(p->y);
  };
  pair("_FrameSize:", frameSize);
  pair("_Spaces:", frameSpacing);
  pair("_Border:", frameBorder);
  return key;
}

std::string BitmapFrontEnd::getKeyForClass(const rt::Ref<GxBitmapClass>& source) const {
  return source ? source->name : std::string();
}

// Walks the whole map, so the cost grows with the number of cached graphics. The first match is
// returned, or no key when there is none.
BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(const rt::Ref<platform::BitmapData>& bitmap) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  // Nothing here changes the cache: its entries are read in place (every
  // sprite loading a graphic asks).
  if (!_cache) return std::nullopt;
  for (const auto& [key, value] : _cache->entries()) {
    const GxGraphic* g = value.as<GxGraphic>();
    if (g && g->bitmap == bitmap) return key;
  }
  return std::nullopt;
}

// Forgets the key in both the asset catalogue and the map but does not destroy the graphic; that
// is left to the caller.
void BitmapFrontEnd::removeKey(const Key& key) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!key) return;
  if (GxAssetCatalogue* a = assets()) a->removeBitmapData(*key);
  if (_cache) _cache->remove(*key);
}

void BitmapFrontEnd::remove(const rt::Ref<GxGraphic>& graphic) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!graphic) return;
  rt::Ref<GxGraphic> keep = graphic;  // the map may hold the last reference
  // The entry goes before the graphic is destroyed, so a lookup made during destroy does not find
  // a half-destroyed one.
  removeKey(keep->key);
  keep->destroy();
}

void BitmapFrontEnd::removeByKey(const Key& key) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!key) return;
  // Fetched before the key goes, as it could not be found afterwards; the reference also keeps the
  // graphic alive until destroy has run. The catalogue is cleared of the key even when no graphic
  // is cached under it.
  auto g = lookUp(*key);
  removeKey(key);
  if (g) g->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const rt::Ref<GxGraphic>& graphic) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (graphic && graphic->_useCount == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!_cache) {
    _cache = rt::New<rt::StringMap>();
    return;
  }
  // Walks a copy of the keys, since removing entries would upset a walk over the map itself. Each
  // key is looked up again because destroying one graphic may have taken out others.
  for (const std::string& key : snapshotKeys()) {
    auto g = lookUp(key);
    if (g && !g->persist && g->_useCount <= 0) {
      removeKey(key);
      g->destroy();
    }
  }
}

// Stricter than clearCache: a graphic must also be marked _destroyOnNoUse to be removed here.
void BitmapFrontEnd::clearUnused() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  for (const std::string& key : snapshotKeys()) {
    auto g = lookUp(key);
    if (g && g->_useCount <= 0 && !g->persist && g->_destroyOnNoUse) removeByKey(key);
  }
}

// Spares nothing: graphics that persist or are still in use are destroyed too.
void BitmapFrontEnd::reset() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!_cache) {
    _cache = rt::New<rt::StringMap>();
  } else {
    for (const std::string& key : snapshotKeys()) {
      auto g = lookUp(key);
      if (!g) continue;
      removeKey(key);
      g->destroy();
    }
  }
  // Its graphic was destroyed with the rest, so the frame is dropped and get_whitePixel makes a
  // new one when next asked.
  _whitePixel = nullptr;
}

void BitmapFrontEnd::dumpCache() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  for (const std::string& key : snapshotKeys())
    if (auto g = lookUp(key); g && g->get_canBeDumped()) g->dump();
}

void BitmapFrontEnd::undumpCache() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  // Chosen by isDumped and not by get_canBeDumped as in dumpCache, so graphics that were not
  // dumped are left alone.
  for (const std::string& key : snapshotKeys())
    if (auto g = lookUp(key); g && g->isDumped) g->undump();
}

void BitmapFrontEnd::onContext() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  for (const std::string& key : snapshotKeys())
    if (auto g = lookUp(key); g && g->isDumped) g->onContext();
}

void BitmapFrontEnd::onAssetsReload(const rt::Value&) {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  for (const std::string& key : snapshotKeys())
    if (auto g = lookUp(key); g && g->get_canBeDumped()) g->onAssetsReload();
}

size_t BitmapFrontEnd::size() {
  std::lock_guard<std::recursive_mutex> hold(_lock);
  return _cache ? _cache->size() : 0;
}

// Copies the key texts, so the result stays valid whatever happens to the map afterwards. No map
// gives an empty list.
std::vector<std::string> BitmapFrontEnd::snapshotKeys() {
  std::vector<std::string> keys;
  if (!_cache) return keys;
  keys.reserve(_cache->size());
  for (const auto& entry : _cache->entries()) keys.push_back(entry.first);
  return keys;
}

GX_DEFINE_CLASS(BitmapFrontEnd, "gx.system.frontEnds.BitmapFrontEnd") {
  using B = BitmapFrontEnd;
  // A null value for the places in the lists below that have no constant. The false entries fall
  // on the unique parameter of add, create and generateKey, so the lists must follow any change in
  // the order of those parameters.
  const rt::Value no;
  c.field("_cache", &B::_cache)
      .field("_whitePixel", &B::_whitePixel)
      .field("_lastUniqueKeyIndex", &B::_lastUniqueKeyIndex)
      .property("whitePixel", &B::get_whitePixel)
      .property("maxTextureSize", &B::get_maxTextureSize)
      .method("get_whitePixel", &B::get_whitePixel)
      .method("get_maxTextureSize", &B::get_maxTextureSize)
      .method("add", &B::add, {no, false, no})
      .method("create", &B::create, {no, no, no, false, no})
      .method("get", &B::get)
      .method("checkCache", &B::checkCache)
      .method("addGraphic", &B::addGraphic)
      .method("generateKey", &B::generateKey, {no, no, false})
      .method("getUniqueKey", &B::getUniqueKey)
      .method("getKeyWithSpacesAndBorders", &B::getKeyWithSpacesAndBorders)
      .method("getKeyForClass", &B::getKeyForClass)
      .method("findKeyForBitmap", &B::findKeyForBitmap)
      .method("remove", &B::remove)
      .method("removeKey", &B::removeKey)
      .method("removeByKey", &B::removeByKey)
      .method("removeIfNoUse", &B::removeIfNoUse)
      .method("clearCache", &B::clearCache)
      .method("clearUnused", &B::clearUnused)
      .method("reset", &B::reset)
      .method("dumpCache", &B::dumpCache)
      .method("undumpCache", &B::undumpCache)
      .method("onContext", &B::onContext)
      .method("onAssetsReload", &B::onAssetsReload);
}

}  // namespace gx
