// The atlas's frames out (atlas frames, single images, tile sheets), its
// LibGDX text, the queue, clearing and destroying, and its names.
#include <utility>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/atlas/GxAtlas.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Sort.h"

namespace gx {

// ---- Frames ----------------------------------------------------------------------------

rt::Ref<GxGraphic> GxAtlas::get_graphic() {
  // A graphic the cache destroyed (its last user let go) is made again.
  if (_graphic && !_graphic->destroyed()) return _graphic;
  // Null is also the answer while nothing has been packed, as the bitmap is made with the first
  // image.
  _graphic = nullptr;
  if (bitmapData) {
    // The cache key is the atlas name, the same one clear and destroy remove by, so name must not
    // change in between.
    _graphic = GxG::bitmap->add(rt::Value(bitmapData), false, name);
    if (_graphic) {
      _graphic->persist = persist;
      // The atlas owns its pixels: the last sprite letting go of the graphic
      // must not destroy it (and dispose the bitmap) under the atlas. It
      // leaves the cache with clear, destroy or an unused state switch.
      _graphic->set_destroyOnNoUse(false);
    }
  }
  return _graphic;
}

rt::Ref<GxAtlasFrames> GxAtlas::getAtlasFrames() {
  // Must come first: addNodeToAtlasFrames works on _graphic and takes the frames from it, not from
  // the local below.
  rt::Ref<GxGraphic> graphic = get_graphic();
  if (!graphic || !nodes) return nullptr;
  rt::Ref<GxAtlasFrames> frames = graphic->get_atlasFrames();
  if (!frames) frames = rt::New<GxAtlasFrames>(graphic.get());
  // Catches up on images packed before the graphic existed; names already in the frames are
  // skipped, so repeated calls add nothing twice.
  for (const auto& entry : nodes->entries()) addNodeToAtlasFrames(rt::Ref<GxNode>(entry.second.as<GxNode>()));
  return frames;
}

void GxAtlas::addNodeToAtlasFrames(const rt::Ref<GxNode>& node) {
  if (!_graphic || !node || !node->filled || !node->key) return;
  rt::Ref<GxAtlasFrames> frames = _graphic->get_atlasFrames();
  if (!frames || frames->getByName(*node->key)) return;
  const int32_t w = node->get_width() - border, h = node->get_height() - border;
  // The rectangle is the place as packed, the source size is the upright image. A turned 60 by 20
  // image with border 1 fills a 21 by 61 node, which gives a 20 by 60 rectangle, a 60 by 20 source
  // and the angle -90.
  rt::Ref<GxPoint> sourceSize = node->rotated ? GxPoint::get(h, w) : GxPoint::get(w, h);
  frames->addAtlasFrame(GxRect::get(node->get_x(), node->get_y(), w, h), sourceSize, GxPoint::get(0, 0), node->key,
                        node->rotated ? -90 : 0);
}

rt::Ref<GxTileFrames> GxAtlas::addNodeWithSpacesAndBorders(const rt::Value& image, Key key,
                                                           const rt::Ref<GxPoint>& tileSize,
                                                           const rt::Ref<GxPoint>& tileSpacing,
                                                           const rt::Ref<GxPoint>& tileBorder,
                                                           const rt::Ref<GxRect>& region) {
  if (destroyed() || !tileSize) return nullptr;
  key = GxAssets::resolveKey(image, std::move(key));
  if (!key) return nullptr;
  // From here the key stands for the image together with its tile layout; the lookup and the
  // packing below must both use this one.
  key = GxG::bitmap->getKeyWithSpacesAndBorders(*key, tileSize, tileSpacing, tileBorder, region);
  // A tile is cut with its border on both sides: 16 by 16 with a border of 1 gives 18 by 18.
  rt::Ref<GxPoint> cutting =
      tileBorder ? GxPoint::get(tileSize->x + 2 * tileBorder->x, tileSize->y + 2 * tileBorder->y) : tileSize;
  rt::Ref<GxNode> node = getNode(*key);
  if (!node) {
    Bitmap bitmap = GxAssets::resolveBitmapData(image);
    if (!bitmap) return nullptr;
    Bitmap padded = GxBitmapDataUtil::addSpacesAndBorders(bitmap, tileSize, tileSpacing, tileBorder, region);
    if (padded) node = addNode(rt::Value(padded), key);
  }
  return node ? node->getTileFrames(cutting, tileSpacing, tileBorder) : nullptr;
}

// ---- LibGDX text -----------------------------------------------------------------------

std::string GxAtlas::getLibGdxData() const {
  std::string text = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  if (!nodes) return text;
  for (const auto& entry : nodes->entries()) {
    const GxNode* node = entry.second.as<GxNode>();
    if (!node) continue;
    // These are the sizes of the node, border included: an upright 60 by 20 image with border 1 is
    // listed with 61 and 21.
    const std::string width = rt::intToString(node->get_width()), height = rt::intToString(node->get_height());
    // The sizes go height first throughout an atlas that may turn images.
    const std::string sizes = allowRotation ? height + ", " + width : width + ", " + height;
    text += entry.first + "\n";
    text += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
    text += "  xy: " + rt::intToString(node->get_x()) + ", " + rt::intToString(node->get_y()) + "\n";
    text += "size: " + sizes + "\n";
    text += "orig: " + sizes + "\n";
    text += "  offset: 0, 0\n";
    text += "  index: -1\n";
  }
  return text;
}

// ---- Queue -----------------------------------------------------------------------------

GxAtlas* GxAtlas::createQueue() {
  // Entries still waiting in an older queue are dropped.
  _tempStorage = rt::newArray();
  return this;
}

GxAtlas* GxAtlas::addToQueue(const rt::Value& bitmap, Key key) {
  // Makes the queue when createQueue was not called or the last queue has been packed, as packing
  // sets it to null.
  if (!_tempStorage) _tempStorage = rt::newArray();
  rt::Ref<rt::Record> entry = rt::newRecord();
  entry->set("bmd", bitmap);
  // A missing key is stored as null and later passed on as no key, which leaves it to addNode to
  // resolve one from the image.
  entry->set("keyStr", key ? rt::Value(*key) : rt::Value());
  _tempStorage->push(rt::Value(entry));
  return this;
}

GxAtlas* GxAtlas::generateFromQueue() {
  if (_tempStorage) addFromAtlasObjects(_tempStorage);
  return this;
}

GxAtlas* GxAtlas::addNodes(const rt::Ref<rt::Array>& bitmaps, const rt::Ref<rt::Array>& keys) {
  // Checked before createQueue, so lists of unequal length leave a waiting queue intact.
  if (!bitmaps || !keys || bitmaps->length() != keys->length()) return nullptr;
  createQueue();
  for (int32_t i = 0; i < bitmaps->length(); ++i) {
    const rt::Value key = keys->get(i);
    addToQueue(bitmaps->get(i), key.isNull() ? Key() : Key(key.toString()));
  }
  addFromAtlasObjects(_tempStorage);
  return this;
}

namespace {

platform::BitmapData* entryBitmap(const rt::Value& entry) {
  const rt::Record* record = entry.as<rt::Record>();
  return record ? record->get("bmd").as<platform::BitmapData>() : nullptr;
}

}  // namespace

int32_t GxAtlas::bitmapSorter(const rt::Value& a, const rt::Value& b) const {
  // An entry without a bitmap sorts as an empty image.
  const platform::BitmapData* ba = entryBitmap(a);
  const platform::BitmapData* bb = entryBitmap(b);
  const int64_t aw = ba ? ba->get_width() : 0, ah = ba ? ba->get_height() : 0;
  const int64_t bw = bb ? bb->get_width() : 0, bh = bb ? bb->get_height() : 0;
  int64_t order = 0;
  // Largest first. Against 50 by 50, an image of 100 by 10 comes first by width, but second when
  // turning is allowed, as area then decides (1000 against 2500). Without turning, equal widths
  // fall back to height.
  if (allowRotation) order = bw * bh - aw * ah;
  else order = aw == bw ? bh - ah : bw - aw;
  // Only the sign is returned, since a 64-bit area difference could change sign when narrowed to
  // an int32.
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void GxAtlas::addFromAtlasObjects(const rt::Ref<rt::Array>& objects) {
  if (!objects) return;
  rt::Ref<rt::Array> held = objects;  // may be _tempStorage, dropped below
  // Sorts the caller's array in place. Big images go first so that small ones can fill the rests
  // they leave; equal ones keep their queue order.
  rt::stableSort(held->items, [this](const rt::Value& a, const rt::Value& b) { return bitmapSorter(a, b); });
  const std::vector<rt::Value> entries = held->items;
  for (const rt::Value& entry : entries) {
    const rt::Record* record = entry.as<rt::Record>();
    if (!record) continue;
    const rt::Value key = record->get("keyStr");
    // The result is not looked at: an image that finds no room is left out and the remaining ones
    // are still tried.
    addNode(record->get("bmd"), key.isNull() ? Key() : Key(key.toString()));
  }
  _tempStorage = nullptr;
}

// ---- Clearing and destroying -----------------------------------------------------------

void GxAtlas::deleteSubtree(const rt::Ref<GxNode>& node) {
  // Iterative: every wrap and growth deepens the tree. A node's links are
  // taken before it is destroyed, so even a cycle written by name ends.
  std::vector<rt::Ref<GxNode>> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    rt::Ref<GxNode> next = std::move(pending.back());
    pending.pop_back();
    if (next->right) pending.push_back(next->right);
    if (next->left) pending.push_back(next->left);
    next->destroy();
  }
}

void GxAtlas::clear() {
  // Without this a destroyed atlas would get a new root and a new map below and count as alive
  // again.
  if (destroyed()) return;
  deleteSubtree(root);
  // The new root has the minimum size again, however far the old one grew, and the next image goes
  // through insertFirstNodeInRoot. Name, limits, signal binding and a waiting queue are kept.
  initRoot();
  GxG::bitmap->removeByKey(name);
  bitmapData = nullptr;
  nodes = rt::New<rt::StringMap>();
  _graphic = nullptr;
}

void GxAtlas::destroy() {
  rt::Ref<GxAtlas> keep(this);  // the signal's binding may hold the last reference
  // Relies on a fresh binding of the same object and method counting as equal to the one made in
  // construct.
  if (GxG::signals) GxG::signals->preStateCreate->remove(rt::bind(this, &GxAtlas::onClear));
  // A second call ends here. If just one of the two is null, after a write by name, the full
  // cleanup still runs.
  if (!root && !nodes) return;
  _tempStorage = nullptr;
  deleteSubtree(root);
  root = nullptr;
  GxG::bitmap->removeByKey(name);
  bitmapData = nullptr;
  nodes = nullptr;
  _graphic = nullptr;
}

void GxAtlas::onClear(const rt::Value&) {
  // Reads the field rather than get_graphic, which could create a graphic just to ask for its use
  // count. A persistent atlas whose graphic was never requested therefore stays.
  if (!persist || (_graphic && _graphic->get_useCount() <= 0)) destroy();
}

// ---- Names -----------------------------------------------------------------------------

GX_DEFINE_CLASS(GxAtlas, "gx.graphics.atlas.GxAtlas") {
  using T = GxAtlas;
  // Stands for a null default where a call by name leaves an argument out.
  const rt::Value no;
  // Names given a setter route writes through it, so maxWidth keeps its checks by name too; root,
  // nodes, border and allowRotation have none and take the value as written. The defaults in
  // braces repeat those of the C++ declarations and must be changed together with them.
  c.implements<IGxDestroyable>()
      .field("root", &T::root)
      .field("name", &T::name)
      .field("nodes", &T::nodes)
      .field("bitmapData", &T::bitmapData, &T::set_bitmapData)
      .property("graphic", &T::get_graphic)
      .field("persist", &T::persist, &T::set_persist)
      .field("border", &T::border)
      .property("width", &T::get_width, &T::set_width)
      .property("height", &T::get_height, &T::set_height)
      .field("minWidth", &T::minWidth, &T::set_minWidth)
      .field("minHeight", &T::minHeight, &T::set_minHeight)
      .field("maxWidth", &T::maxWidth, &T::set_maxWidth)
      .field("maxHeight", &T::maxHeight, &T::set_maxHeight)
      .field("allowRotation", &T::allowRotation)
      .field("powerOfTwo", &T::powerOfTwo, &T::set_powerOfTwo)
      .field("_graphic", &T::_graphic)
      .field("_tempStorage", &T::_tempStorage)
      .staticField("point", &T::point)
      .staticField("matrix", &T::matrix)
      .staticField("defaultMinSize", &T::defaultMinSize)
      .staticField("defaultMaxSize", &T::defaultMaxSize)
      .method("addNode", &T::addNode, {no, no})
      .method("addNodeWithSpacesAndBorders", &T::addNodeWithSpacesAndBorders, {no, no, no, no, no, no})
      .method("addNodes", &T::addNodes)
      .method("createQueue", &T::createQueue)
      .method("addToQueue", &T::addToQueue, {no, no})
      .method("generateFromQueue", &T::generateFromQueue)
      .method("getAtlasFrames", &T::getAtlasFrames)
      .method("getNode", &T::getNode)
      .method("hasNodeWithName", &T::hasNodeWithName)
      .method("getLibGdxData", &T::getLibGdxData)
      .method("clear", &T::clear)
      .method("destroy", &T::destroy)
      .method("onClear", &T::onClear)
      .method("initRoot", &T::initRoot)
      .method("insertFirstNodeInRoot", &T::insertFirstNodeInRoot)
      .method("tryInsert", &T::tryInsert)
      .method("findNodeToInsert", &T::findNodeToInsert)
      .method("needToDivideHorizontally", &T::needToDivideHorizontally)
      .method("divideNode", &T::divideNode, {no, no, no, no, no, no, false})
      .method("expand", &T::expand)
      .method("expandRoot", &T::expandRoot, {no, no, no, false})
      .method("expandBitmapData", &T::expandBitmapData)
      .method("wrapRoot", &T::wrapRoot)
      .method("deleteSubtree", &T::deleteSubtree)
      .method("addNodeToAtlasFrames", &T::addNodeToAtlasFrames)
      .method("addFromAtlasObjects", &T::addFromAtlasObjects)
      .method("bitmapSorter", &T::bitmapSorter)
      .staticMethod("getNextPowerOfTwo", &T::getNextPowerOfTwo)
      .method("get_graphic", &T::get_graphic)
      .method("get_width", &T::get_width)
      .method("set_width", &T::set_width)
      .method("get_height", &T::get_height)
      .method("set_height", &T::set_height)
      .method("set_minWidth", &T::set_minWidth)
      .method("set_minHeight", &T::set_minHeight)
      .method("set_maxWidth", &T::set_maxWidth)
      .method("set_maxHeight", &T::set_maxHeight)
      .method("set_powerOfTwo", &T::set_powerOfTwo)
      .method("set_persist", &T::set_persist)
      .method("set_bitmapData", &T::set_bitmapData)
      .constructor<std::string, bool, int32_t, bool, rt::Ref<GxPoint>, rt::Ref<GxPoint>>(
          {no, false, 1, false, no, no});
}

}  // namespace gx
