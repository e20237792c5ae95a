/*
 * Builds cached graphics from assets, bitmaps, embedded classes, frames and plain rectangles, and
 * manages each one until it is destroyed. The cached constructors share one path: take the cache
 * lock, turn the source into a key, return the graphic already stored there, or else obtain pixels
 * and let createGraphic() store a new one. A graphic remembers the asset id or class it came from,
 * so its pixels can be loaded again after a dump or an asset reload. It also owns its frame
 * collections, grouped by type, and asks the cache to remove it once its use count runs out.
 */
#include "engine/graphics/GxGraphic.h"

#include "engine/graphics/ImagesAhead.h"

#include <mutex>

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/LiveMap.h"
#include "runtime/Numbers.h"

namespace gx {

bool GxGraphic::defaultPersist = false;
std::function<rt::Ref<rt::Object>()> GxGraphic::shaderFactory;

namespace {

// Fetched anew on each call because the current cache can be replaced; do not keep the reference
// across a reset.
BitmapFrontEnd& graphicCache() { return *BitmapFrontEnd::instance(); }

// The asset's bitmap when the catalogue knows the id, else null; one decoded
// ahead of the screen's creation is taken instead of decoding again.
GxGraphic::Bitmap loadAssetBitmap(const std::string& id) {
  if (std::optional<GxGraphic::Bitmap> ahead = ImagesAhead::take(id)) return *ahead;
  return ImagesAhead::read(id);
}

// One shared list, so that getFramesCollections() can still return a reference once a graphic has
// no collections of its own.
const GxGraphic::CollectionList& emptyList() {
  static const GxGraphic::CollectionList empty;
  return empty;
}

}  // namespace

// The persist default is read once, here; changing defaultPersist later does not affect graphics
// that already exist. From here on a non-null frameCollections means the graphic can hold
// collections, and destroy() resets it.
void GxGraphic::construct(Key k, Bitmap b, std::optional<bool> p) {
  key = std::move(k);
  persist = p.value_or(defaultPersist);
  frameCollections = std::make_unique<std::vector<TypedCollections>>();
  set_bitmap(b);
  if (shaderFactory) shader = shaderFactory();
}

// Without unique the caller's bitmap itself is shared, not copied. With unique the result is a
// clone, or null when the kit refuses to make one.
GxGraphic::Bitmap GxGraphic::getBitmap(const Bitmap& b, bool unique) {
  if (!unique || !b) return b;
  try {
    return b->clone();
  } catch (const rt::KitError&) {
    return nullptr;
  }
}

// The clone for a unique graphic is made here, so the cached constructors pass their source bitmap
// uncloned. An uncached graphic gets no key, whatever key was passed in. A cached one is stored
// under k at once, so callers check that key first, with the lock held.
rt::Ref<GxGraphic> GxGraphic::createGraphic(const Bitmap& source, Key k, bool unique, bool useCache) {
  Bitmap b = getBitmap(source, unique);
  if (!b) return nullptr;
  if (!useCache) return rt::New<GxGraphic>(std::nullopt, b);
  auto g = rt::New<GxGraphic>(std::move(k), b);
  g->unique = unique;
  graphicCache().addGraphic(g);
  return g;
}

rt::Ref<GxGraphic> GxGraphic::fromAssetKey(const std::string& source, bool unique, Key userKey, bool useCache) {
  if (!useCache) {
    Bitmap b = loadAssetBitmap(source);
    return b ? createGraphic(b, userKey, unique, false) : nullptr;
  }
  BitmapFrontEnd& c = graphicCache();
  // Held from the look-up until the graphic is stored, so two threads asking for the same id
  // cannot both miss and decode it twice.
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  std::string k = c.generateKey(source, userKey, unique);
  if (auto found = c.get(k)) return found;
  Bitmap b = loadAssetBitmap(source);
  if (!b) return nullptr;
  auto g = createGraphic(b, k, unique);
  // Records where the pixels came from; getBitmapFromSystem() needs it to load them again. The
  // lock is still held, so other cache operations do not see the graphic without it.
  if (g) g->assetsKey = source;
  return g;
}

// A bitmap has no name of its own, so the key of a cached graphic that already holds it, if there
// is one, serves as the system key. With no such graphic the system key is empty and generateKey()
// works from the user key and the unique flag.
rt::Ref<GxGraphic> GxGraphic::fromBitmapData(const Bitmap& source, bool unique, Key userKey, bool useCache) {
  if (!source) return nullptr;
  if (!useCache) return createGraphic(source, userKey, unique, false);
  BitmapFrontEnd& c = graphicCache();
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  Key found = c.findKeyForBitmap(source);
  Key foundAssetsKey;
  rt::Ref<GxBitmapClass> foundClass;
  if (found) {
    // The key was found under the same lock, so the entry cannot have been removed by another
    // thread in between.
    auto cached = c.get(found);
    foundAssetsKey = cached->assetsKey;
    foundClass = cached->assetsClass;
  }
  std::string k = c.generateKey(found, userKey, unique);
  if (auto cached = c.get(k)) return cached;
  auto g = createGraphic(source, k, unique);
  if (g) {
    // The new graphic inherits the asset id or class of the cached one, so that it too can be
    // reloaded; a bitmap that was not cached leaves both unset.
    g->assetsKey = foundAssetsKey;
    g->assetsClass = foundClass;
  }
  return g;
}

// Works as fromAssetKey() does, with the class's key in place of the asset id. The factory runs
// only on a miss, and a null from it gives a null graphic with nothing stored.
rt::Ref<GxGraphic> GxGraphic::fromClass(const rt::Ref<GxBitmapClass>& source, bool unique, Key userKey,
                                        bool useCache) {
  if (!source) return nullptr;
  if (!useCache) {
    Bitmap b = source->create();
    return b ? createGraphic(b, userKey, unique, false) : nullptr;
  }
  BitmapFrontEnd& c = graphicCache();
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  std::string k = c.generateKey(c.getKeyForClass(source), userKey, unique);
  if (auto found = c.get(k)) return found;
  Bitmap b = source->create();
  if (!b) return nullptr;
  auto g = createGraphic(b, k, unique);
  if (g) g->assetsClass = source;
  return g;
}

rt::Ref<GxGraphic> GxGraphic::fromFrame(const rt::Ref<GxFrame>& source, bool unique, Key userKey, bool useCache) {
  if (!source || !source->parent) return nullptr;
  BitmapFrontEnd& c = graphicCache();
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  // An unnamed frame is identified by its rectangle's text instead. A frame named "ok" whose
  // parent has the key "ui" gives the system key "ui:ok".
  std::string name = source->name ? *source->name : (source->frame ? source->frame->toString() : "null");
  std::string systemKey = source->parent->key.value_or("null") + ":" + name;
  std::string k = c.generateKey(systemKey, userKey, unique);
  if (auto found = c.get(k)) return found;
  // Painting happens only after the look-up has missed, so a frame already in the cache costs no
  // new bitmap.
  Bitmap b = source->paint();
  if (!b) return nullptr;
  auto g = createGraphic(b, k, unique, useCache);
  if (!g) return nullptr;
  // The frame covering the whole new graphic takes over the source frame's name.
  if (auto image = GxImageFrame::fromGraphic(g.get())) {
    if (auto f = image->get_frame()) f->name = source->name;
  }
  return g;
}

// Takes the whole graphic behind the collection, not the area of its frames.
rt::Ref<GxGraphic> GxGraphic::fromFrames(const rt::Ref<GxFramesCollection>& source, bool unique, Key userKey) {
  if (!source || !source->parent) return nullptr;
  return fromGraphic(rt::Ref<GxGraphic>(source->parent), unique, std::move(userKey));
}

// Without unique this returns the source itself and ignores the user key. With unique it clones
// the bitmap under a new key derived from the source's key, and copies the asset id and class so
// that the copy can be reloaded as well.
rt::Ref<GxGraphic> GxGraphic::fromGraphic(const rt::Ref<GxGraphic>& source, bool unique, Key userKey) {
  if (!source) return nullptr;
  if (!unique) return source;
  BitmapFrontEnd& c = graphicCache();
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  std::string k = c.generateKey(source->key, userKey, true);
  auto g = createGraphic(source->bitmap, k, true);
  if (!g) return nullptr;
  g->unique = true;
  g->assetsClass = source->assetsClass;
  g->assetsKey = source->assetsKey;
  c.addGraphic(g);
  return g;
}

rt::Ref<GxGraphic> GxGraphic::fromRectangle(int32_t w, int32_t h, int32_t color, bool unique, Key userKey) {
  BitmapFrontEnd& c = graphicCache();
  std::lock_guard<std::recursive_mutex> hold(c.lock());
  // Size and colour make up the system key, so equal rectangles share one graphic. The colour is
  // written as a signed number: 16 by 8 in 0xFF000000 gives "16x8:-16777216".
  std::string systemKey = rt::intToString(w) + "x" + rt::intToString(h) + ":" + rt::intToString(color);
  std::string k = c.generateKey(systemKey, userKey, unique);
  if (auto found = c.get(k)) return found;
  Bitmap b;
  try {
    b = rt::New<platform::BitmapData>(w, h, true, color);
  } catch (const rt::KitError&) {
    return nullptr;  // an oversize rectangle
  }
  return createGraphic(b, k);
}

void GxGraphic::addFrameCollection(const rt::Ref<GxFramesCollection>& collection) {
  if (!frameCollections || !collection || collection->type.isNull()) return;
  // Called for its side effect: it creates the list for this type when there is none, so the loop
  // below is sure to find one.
  getFramesCollections(collection->type);
  for (auto& typed : *frameCollections) {
    if (GxFrameCollectionType::equals(typed.type, collection->type)) {
      typed.list.push_back(collection);
      return;
    }
  }
}

// Takes out the first matching entry only and does not destroy the collection. A list that becomes
// empty stays under its type.
void GxGraphic::removeFrameCollection(const rt::Ref<GxFramesCollection>& collection) {
  if (!frameCollections || !collection) return;
  for (auto& typed : *frameCollections) {
    for (size_t i = 0; i < typed.list.size(); ++i) {
      if (typed.list[i] == collection) {
        typed.list.erase(typed.list.begin() + ptrdiff_t(i));
        return;
      }
    }
  }
}

// Asking for an unknown type adds an empty list for it. That may move the outer vector, so a
// returned reference must not be kept across a call that can add another type.
const GxGraphic::CollectionList& GxGraphic::getFramesCollections(const rt::Value& type) {
  if (!frameCollections) return emptyList();
  for (auto& typed : *frameCollections)
    if (GxFrameCollectionType::equals(typed.type, type)) return typed.list;
  frameCollections->push_back(TypedCollections{type, {}});
  return frameCollections->back().list;
}

// The frame has an empty rectangle but keeps the requested source size, so it occupies space
// without showing pixels.
rt::Ref<GxFrame> GxGraphic::getEmptyFrame(const rt::Ref<GxPoint>& size) {
  auto f = rt::New<GxFrame>(this);
  f->type = GxFrameKind::EMPTY;
  f->set_frame(GxRect::get(0, 0, 0, 0));
  if (size) {
    f->sourceSize->set(size->x, size->y);
    // Comes after x and y have been read, because putWeak() may give the point up for reuse.
    size->putWeak();
  }
  return f;
}

// The class takes precedence over the asset id. A graphic with neither, such as one made by
// fromRectangle(), has no source to reload from and yields null. A unique graphic gets a clone
// here too, so it never shares the loaded object.
GxGraphic::Bitmap GxGraphic::getBitmapFromSystem() {
  Bitmap b;
  if (assetsClass) b = assetsClass->create();
  else if (assetsKey) b = loadAssetBitmap(*assetsKey);
  return b ? getBitmap(b, unique) : nullptr;
}

void GxGraphic::undump() {
  Bitmap b = getBitmapFromSystem();
  if (b) set_bitmap(b);
  isDumped = false;
}

// Restores pixels only where they were dumped; onAssetsReload() instead reloads every graphic that
// can be dumped, since its present pixels may be stale.
void GxGraphic::onContext() {
  if (isDumped) undump();
}

void GxGraphic::onAssetsReload() {
  if (get_canBeDumped()) undump();
}

// The spares work as a stack: the frame kept last is handed out first, and the caller then owns
// it.
rt::Ref<GxFrame> GxGraphic::takeSpareFrame() {
  if (_spareFrameCount == 0) return nullptr;
  return std::move(_spareFrames[--_spareFrameCount]);
}

// Takes over the frame. When the graphic is destroyed or already holds kSpareFrames spares, the
// frame is destroyed instead of being kept.
void GxGraphic::keepSpareFrame(rt::Ref<GxFrame> frame) {
  if (!frame) return;
  if (destroyed() || _spareFrameCount == kSpareFrames) {
    frame->destroy();
    return;
  }
  _spareFrames[_spareFrameCount++] = std::move(frame);
}

void GxGraphic::destroy() {
  while (_spareFrameCount > 0) takeSpareFrame()->destroy();
  set_bitmap(GxDestroyUtil::dispose(bitmap));
  shader = nullptr;
  key.reset();
  assetsKey.reset();
  assetsClass = nullptr;
  _imageFrame = nullptr;
  // From here on the collection methods find no lists: adding and removing do nothing, and
  // getFramesCollections() returns the shared empty list.
  frameCollections.reset();
}

// With _destroyOnNoUse set and persist off, a count going from 1 to 0 removes the graphic from the
// cache. Negative counts are stored as given and treated like zero.
int32_t GxGraphic::set_useCount(int32_t value) {
  rt::Ref<GxGraphic> keep(this);  // the cache may hold the last reference
  if (value <= 0 && _destroyOnNoUse && !persist) graphicCache().remove(keep);
  // Written after the possible removal, which is why the extra reference above must live until the
  // end of the method.
  _useCount = value;
  return value;
}

// Switching this on for a graphic nobody uses removes it at once instead of waiting for the next
// change of the count. The key is required because a graphic without one was not stored in the
// cache.
bool GxGraphic::set_destroyOnNoUse(bool value) {
  rt::Ref<GxGraphic> keep(this);
  if (value && _useCount <= 0 && key && !persist) graphicCache().remove(keep);
  _destroyOnNoUse = value;
  return value;
}

// Built on first use and then reused, so it covers the width and height the graphic had at that
// first call.
rt::Ref<GxImageFrame> GxGraphic::get_imageFrame() {
  if (destroyed()) return nullptr;
  if (!_imageFrame) {
    _imageFrame = GxImageFrame::fromRectangle(rt::Value(this), GxRect::get(0, 0, width, height));
  }
  return _imageFrame;
}

rt::Ref<GxAtlasFrames> GxGraphic::get_atlasFrames() { return GxAtlasFrames::findFrame(this); }

// Width and height follow the bitmap, so replace it through here rather than by writing the field.
// Null leaves the present bitmap and size untouched and is merely returned.
GxGraphic::Bitmap GxGraphic::set_bitmap(const Bitmap& value) {
  if (value) {
    bitmap = value;
    width = value->get_width();
    height = value->get_height();
  }
  return value;
}

// Unlike getFramesCollections(), this never creates a list. The pointer goes stale as soon as the
// outer vector grows or loses an entry.
GxGraphic::CollectionList* GxGraphic::findCollections(const rt::Value& type) const {
  if (!frameCollections) return nullptr;
  for (auto& typed : *frameCollections)
    if (GxFrameCollectionType::equals(typed.type, type)) return &typed.list;
  return nullptr;
}

rt::Value GxGraphic::collectionsView(const rt::Value& type) {
  if (!frameCollections || !type.as<rt::EnumValue>()) return rt::Value();
  // Creates the list up front, so the view has something to find from its first use.
  getFramesCollections(type);
  // The list is found again by its type on each use: the outer list may
  // grow and move it, and a destroyed graphic has none.
  return rt::liveArray<rt::Ref<GxFramesCollection>>(*this, type.asObject(), [type](rt::Object& holder) {
    return static_cast<GxGraphic&>(holder).findCollections(type);
  });
}

rt::Value GxGraphic::frameCollectionsValue() {
  // Types by GxFrameCollectionType's equality; keys of another kind name no list.
  class Access final : public rt::MapAccess<rt::Value> {
    static GxGraphic& graphic(rt::Object& h) { return static_cast<GxGraphic&>(h); }

   public:
    size_t size(rt::Object& h) const override {
      return graphic(h).frameCollections ? graphic(h).frameCollections->size() : 0;
    }
    bool find(rt::Object& h, const rt::Value& type, rt::Value& out) const override {
      if (!graphic(h).findCollections(type)) return false;
      out = graphic(h).collectionsView(type);
      return true;
    }
    void set(rt::Object& h, const rt::Value& type, const rt::Value& list) const override {
      if (!graphic(h).frameCollections || !type.as<rt::EnumValue>()) return;
      // Copied out before the graphic is touched, because the value may itself be a view of one of
      // this graphic's lists.
      CollectionList entries = rt::fromValue<CollectionList>(list);
      graphic(h).getFramesCollections(type);
      *graphic(h).findCollections(type) = std::move(entries);
    }
    bool remove(rt::Object& h, const rt::Value& type) const override {
      auto& all = graphic(h).frameCollections;
      if (!all) return false;
      for (auto it = all->begin(); it != all->end(); ++it) {
        if (!GxFrameCollectionType::equals(it->type, type)) continue;
        all->erase(it);
        return true;
      }
      return false;
    }
    void clear(rt::Object& h) const override {
      if (graphic(h).frameCollections) graphic(h).frameCollections->clear();
    }
    void list(rt::Object& h, std::vector<Entry>& out) const override {
      if (!graphic(h).frameCollections) return;
      // The types are copied first because collectionsView() goes through getFramesCollections(),
      // which can append to the vector that would otherwise be walked.
      std::vector<rt::Value> types;
      for (auto& typed : *graphic(h).frameCollections) types.push_back(typed.type);
      for (rt::Value& type : types) out.emplace_back(type, graphic(h).collectionsView(type));
    }
  };
  if (!frameCollections) return rt::Value();
  static const char tag = 0;
  // One instance serves all graphics: it has no state of its own and receives the graphic as an
  // argument on each call.
  static const auto access = std::make_shared<const Access>();
  return rt::liveMap<rt::ObjectMap>(*this, &tag, access);
}

// Replaces all lists at once. Keys that are not enum values are dropped, and a value that is not
// an object map leaves the graphic with no lists. A destroyed graphic ignores the call.
rt::Value GxGraphic::set_frameCollections(const rt::Value& map) {
  if (!frameCollections) return map;
  // Gathered before the clear() below, since the map passed in may be this graphic's own live view
  // and would be emptied along with it.
  std::vector<std::pair<rt::Value, CollectionList>> lists;
  if (auto* m = map.as<rt::ObjectMap>())
    for (const auto& [type, list] : m->entries())
      if (type.as<rt::EnumValue>()) lists.emplace_back(type, rt::fromValue<CollectionList>(list));
  frameCollections->clear();
  for (auto& [type, list] : lists) frameCollections->push_back(TypedCollections{type, std::move(list)});
  return map;
}

GX_DEFINE_CLASS(GxGraphic, "gx.graphics.GxGraphic") {
  using G = GxGraphic;
  // A null value, standing for an argument without a default in the lists below; in {no, false,
  // no, true} unique defaults to false and useCache to true.
  const rt::Value no;
  c.implements<IGxDestroyable>()
      .field("key", &G::key)
      .field("bitmap", &G::bitmap, &G::set_bitmap)
      .field("width", &G::width)
      .field("height", &G::height)
      .field("assetsKey", &G::assetsKey)
      .field("assetsClass", &G::assetsClass)
      .field("persist", &G::persist)
      .field("isDumped", &G::isDumped)
      .field("shader", &G::shader)
      .viewField("frameCollections", &G::frameCollectionsValue, &G::set_frameCollections)
      .field("unique", &G::unique)
      .field("_imageFrame", &G::_imageFrame)
      .field("_useCount", &G::_useCount)
      .field("_destroyOnNoUse", &G::_destroyOnNoUse)
      .property("useCount", &G::get_useCount, &G::set_useCount)
      .property("destroyOnNoUse", &G::get_destroyOnNoUse, &G::set_destroyOnNoUse)
      .property("canBeDumped", &G::get_canBeDumped)
      .property("imageFrame", &G::get_imageFrame)
      .property("atlasFrames", &G::get_atlasFrames)
      .staticField("defaultPersist", &G::defaultPersist)
      .method("addFrameCollection", &G::addFrameCollection)
      // By name the list itself, which callers append to.
      .methodFn("getFramesCollections",
                [](G& g, rt::Args a) {
                  rt::Value view = g.collectionsView(rt::arg(a, 0));
                  // The view is null for a destroyed graphic or a type that is not an enum value;
                  // the caller then gets the converted list instead of null.
                  return view.isNull() ? rt::toValue(g.getFramesCollections(rt::arg(a, 0))) : view;
                })
      .method("getEmptyFrame", &G::getEmptyFrame)
      .method("getBitmapFromSystem", &G::getBitmapFromSystem)
      .method("undump", &G::undump)
      .method("dump", &G::dump)
      .method("onContext", &G::onContext)
      .method("onAssetsReload", &G::onAssetsReload)
      .method("destroy", &G::destroy)
      .method("get_useCount", &G::get_useCount)
      .method("set_useCount", &G::set_useCount)
      .method("get_destroyOnNoUse", &G::get_destroyOnNoUse)
      .method("set_destroyOnNoUse", &G::set_destroyOnNoUse)
      .method("get_canBeDumped", &G::get_canBeDumped)
      .method("get_imageFrame", &G::get_imageFrame)
      .method("get_atlasFrames", &G::get_atlasFrames)
      .method("set_bitmap", &G::set_bitmap)
      .staticMethod("fromAssetKey", &G::fromAssetKey, {no, false, no, true})
      .staticMethod("fromBitmapData", &G::fromBitmapData, {no, false, no, true})
      .staticMethod("fromClass", &G::fromClass, {no, false, no, true})
      .staticMethod("fromFrame", &G::fromFrame, {no, false, no, true})
      .staticMethod("fromFrames", &G::fromFrames)
      .staticMethod("fromGraphic", &G::fromGraphic)
      .staticMethod("fromRectangle", &G::fromRectangle)
      .staticMethod("createGraphic", &G::createGraphic, {no, no, false, true})
      .staticMethod("getBitmap", &G::getBitmap)
      .constructor<Key, Bitmap, std::optional<bool>>();
}

}  // namespace gx
