#pragma once
// One bitmap as the engine keeps it: the pixels, the key the graphics cache
// holds it under, where the pixels came from (an asset id or an embedded
// bitmap class, so that they can be loaded again), how many objects use it,
// whether it survives state switches, its shader, and every frames collection
// cut from it.
//
// The static constructors are the only road into the cache: each builds a key
// from its source, returns the graphic cached under it, or loads or wraps a
// bitmap and stores a new graphic. They hold the cache's lock from the first
// look-up until the graphic is stored, so two threads asking for one key load
// it once.
//
// destroy is a state change: a destroyed graphic keeps its (disposed) bitmap
// object, its size and its memory, has no key, shader or image frame, and
// answers an empty collection list. Collections and frames point back to
// their graphic without owning it; whoever draws a frame holds the graphic.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/GxBitmapClass.h"
#include "engine/math/GxPoint.h"
#include "engine/util/IGxDestroyable.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GxFrame;
class GxFramesCollection;
class GxImageFrame;
class GxAtlasFrames;

class GxGraphic : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxGraphic, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;
  using Key = std::optional<std::string>;
  using CollectionList = std::vector<rt::Ref<GxFramesCollection>>;

  // The persist value of graphics whose constructor gets none.
  static bool defaultPersist;
  // Makes each graphic's shader; none until the drawing layer registers one.
  static std::function<rt::Ref<rt::Object>()> shaderFactory;

  Key key;
  Bitmap bitmap;
  int32_t width = 0;
  int32_t height = 0;
  bool persist = false;
  bool isDumped = false;
  rt::Ref<rt::Object> shader;
  int32_t _useCount = 0;
  bool _destroyOnNoUse = true;

  void construct(Key key, Bitmap bitmap, std::optional<bool> persist = std::nullopt);

  // Static constructors; each gives a graphic or null.
  static rt::Ref<GxGraphic> fromAssetKey(const std::string& source, bool unique = false, Key key = std::nullopt,
                                         bool cache = true);
  static rt::Ref<GxGraphic> fromBitmapData(const Bitmap& source, bool unique = false, Key key = std::nullopt,
                                           bool cache = true);
  static rt::Ref<GxGraphic> fromClass(const rt::Ref<GxBitmapClass>& source, bool unique = false,
                                      Key key = std::nullopt, bool cache = true);
  static rt::Ref<GxGraphic> fromFrame(const rt::Ref<GxFrame>& source, bool unique = false, Key key = std::nullopt,
                                      bool cache = true);
  static rt::Ref<GxGraphic> fromFrames(const rt::Ref<GxFramesCollection>& source, bool unique = false,
                                       Key key = std::nullopt);
  static rt::Ref<GxGraphic> fromGraphic(const rt::Ref<GxGraphic>& source, bool unique = false,
                                        Key key = std::nullopt);
  static rt::Ref<GxGraphic> fromRectangle(int32_t width, int32_t height, int32_t color, bool unique = false,
                                          Key key = std::nullopt);

  // Records a typed collection; a destroyed graphic records nothing.
  void addFrameCollection(const rt::Ref<GxFramesCollection>& collection);
  // Takes a collection out of its type's list (a reader that read nothing).
  void removeFrameCollection(const rt::Ref<GxFramesCollection>& collection);
  // The collections of a type (an empty list is stored for a type not seen
  // yet); a destroyed graphic answers an empty list.
  const CollectionList& getFramesCollections(const rt::Value& type);
  // A new EMPTY frame of this graphic with the given source size; releases
  // the size point.
  rt::Ref<GxFrame> getEmptyFrame(const rt::Ref<GxPoint>& size);
  Bitmap getBitmapFromSystem();
  void undump();
  void dump() {}
  void onContext();
  void onAssetsReload();
  void destroy() override;

  int32_t get_useCount() const { return _useCount; }
  int32_t set_useCount(int32_t value);
  bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
  bool set_destroyOnNoUse(bool value);
  bool get_canBeDumped() const { return assetsClass || assetsKey; }
  // Null on a destroyed graphic.
  rt::Ref<GxImageFrame> get_imageFrame();
  rt::Ref<GxAtlasFrames> get_atlasFrames();
  Bitmap set_bitmap(const Bitmap& value);
  bool destroyed() const { return !frameCollections; }

  // Drawn copies (clipped frames) that sprites of this graphic made and let
  // go while nothing else held them: a sprite clipping a frame takes one
  // before it makes one (a held note is first clipped in the middle of a
  // song). Kept without allocating, a few at most; none once destroyed.
  rt::Ref<GxFrame> takeSpareFrame();
  void keepSpareFrame(rt::Ref<GxFrame> frame);

 private:
  static constexpr size_t kSpareFrames = 8;
  std::array<rt::Ref<GxFrame>, kSpareFrames> _spareFrames;
  size_t _spareFrameCount = 0;

  // The collections of one type.
  struct TypedCollections {
    rt::Value type;
    CollectionList list;
  };

  static rt::Ref<GxGraphic> createGraphic(const Bitmap& bitmap, Key key, bool unique = false, bool cache = true);
  // A clone when unique (null when the clone is refused), else the bitmap.
  static Bitmap getBitmap(const Bitmap& bitmap, bool unique);

  // By name: the live map of each type to the live list of its collections
  // (null once destroyed); written, it replaces every type's list.
  rt::Value frameCollectionsValue();
  rt::Value set_frameCollections(const rt::Value& map);
  // The live list of one type's collections (made when missing, as
  // getFramesCollections does); null once destroyed.
  rt::Value collectionsView(const rt::Value& type);
  // The stored list of a type, or null.
  CollectionList* findCollections(const rt::Value& type) const;

  Key assetsKey;
  rt::Ref<GxBitmapClass> assetsClass;
  // Null once the graphic is destroyed.
  std::unique_ptr<std::vector<TypedCollections>> frameCollections;
  bool unique = false;
  rt::Ref<GxImageFrame> _imageFrame;
};

}  // namespace gx
