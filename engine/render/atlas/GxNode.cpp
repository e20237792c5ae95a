/*
 * Reads and edits one node's rectangle and turns its stored key into frames of the atlas image.
 * The position and size accessors go through rect, so they fall back to 0 when it is null. Both
 * frame getters start from one helper, which needs an atlas and a key and gives null without them;
 * each getter then wraps the found frame in its own kind of collection.
 */
#include "engine/render/atlas/GxNode.h"

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/render/atlas/GxAtlas.h"
#include "runtime/Numbers.h"

namespace gx {

void GxNode::construct(rt::Ref<GxRect> rect0, GxAtlas* atlas0, bool filled0, std::optional<std::string> key0,
                       bool rotated0) {
  rect = std::move(rect0);
  atlas = atlas0;
  filled = filled0;
  key = std::move(key0);
  rotated = rotated0;
}

int32_t GxNode::get_x() const { return rect ? rt::toInt32(rect->x) : 0; }
int32_t GxNode::get_y() const { return rect ? rt::toInt32(rect->y) : 0; }
int32_t GxNode::get_width() const { return rect ? rt::toInt32(rect->width) : 0; }
int32_t GxNode::get_height() const { return rect ? rt::toInt32(rect->height) : 0; }

int32_t GxNode::set_width(int32_t value) {
  if (rect) rect->width = value;
  return value;
}

int32_t GxNode::set_height(int32_t value) {
  if (rect) rect->height = value;
  return value;
}

// Compares the unrounded sizes, so a node 10.5 wide accepts a width of 10.5 although get_width
// reports 10. An exact fit counts as a fit, and whether the node is already filled is not
// considered.
bool GxNode::canPlace(double width, double height) const {
  return rect && rect->width >= width && rect->height >= height;
}

namespace {

// The atlas frame of a node's image; the atlas bitmap is cached under the
// atlas name first, so that the frames are cut from it.
rt::Ref<GxFrame> frameOfNode(GxAtlas* atlas, const std::optional<std::string>& key) {
  // Only an absent key stops the lookup here; an empty string is still looked up as a name.
  if (!atlas || !key) return nullptr;
  if (atlas->bitmapData) (void)GxG::bitmap->add(rt::Value(atlas->bitmapData), false, atlas->name);
  rt::Ref<GxAtlasFrames> frames = atlas->getAtlasFrames();
  return frames ? frames->getByName(*key) : nullptr;
}

}  // namespace

rt::Ref<GxImageFrame> GxNode::getImageFrame() {
  rt::Ref<GxFrame> frame = frameOfNode(atlas, key);
  return frame ? GxImageFrame::fromFrame(frame) : nullptr;
}

rt::Ref<GxTileFrames> GxNode::getTileFrames(const rt::Ref<GxPoint>& tileSize, const rt::Ref<GxPoint>& tileSpacing,
                                            const rt::Ref<GxPoint>& tileBorder) {
  rt::Ref<GxFrame> frame = frameOfNode(atlas, key);
  if (!frame || !tileSize) return nullptr;
  rt::Ref<GxTileFrames> tiles = GxTileFrames::fromFrame(frame, tileSize, tileSpacing);
  // Without a border the plain tiles are the result, and a null result from the cutting is passed
  // on.
  if (!tiles || !tileBorder) return tiles;
  return rt::refCast<GxTileFrames>(tiles->addBorder(tileBorder));
}

// The children are released, not destroyed in turn, so a child still referenced elsewhere keeps
// its rectangle and atlas. The filled flag stays, so a filled node does not read as empty
// afterwards.
void GxNode::destroy() {
  key = std::nullopt;
  left = nullptr;
  right = nullptr;
  rect = nullptr;
  atlas = nullptr;
}

GX_DEFINE_CLASS(GxNode, "gx.graphics.atlas.GxNode") {
  using T = GxNode;
  const rt::Value no;
  c.implements<IGxDestroyable>()
      .field("left", &T::left)
      .field("right", &T::right)
      .field("rect", &T::rect)
      .field("key", &T::key)
      .field("filled", &T::filled)
      .field("atlas", &T::atlas)
      .field("rotated", &T::rotated)
      .property("x", &T::get_x)
      .property("y", &T::get_y)
      .property("width", &T::get_width, &T::set_width)
      .property("height", &T::get_height, &T::set_height)
      .property("isEmpty", &T::get_isEmpty)
      .method("canPlace", &T::canPlace)
      .method("getImageFrame", &T::getImageFrame)
      .method("getTileFrames", &T::getTileFrames, {no, no, no})
      .method("destroy", &T::destroy)
      .method("get_x", &T::get_x)
      .method("get_y", &T::get_y)
      .method("get_width", &T::get_width)
      .method("set_width", &T::set_width)
      .method("get_height", &T::get_height)
      .method("set_height", &T::set_height)
      .method("get_isEmpty", &T::get_isEmpty)
      .constructor<rt::Ref<GxRect>, GxAtlas*, bool, std::optional<std::string>, bool>(
          {no, no, false, std::string(), false});
}

}  // namespace gx
