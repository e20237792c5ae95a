/*
 * Keeps the frames cut from one graphic in a list, with a second index by name for quick look-up.
 * Construction hands the collection to its graphic; the adding methods then build a frame, clamp
 * its rectangle to the bitmap with checkFrame and mostly end in pushFrame, which refuses a second
 * frame of the same name. The list owns the order and also holds unnamed frames, which the index
 * never sees. destroy ends the frames along with the collection, so a subclass holding frames of
 * another collection has to empty the list first.
 */
#include "engine/graphics/frames/GxFramesCollection.h"

#include "engine/graphics/GxGraphic.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Error.h"
#include "runtime/LiveMap.h"
#include "runtime/Maps.h"

namespace gx {

namespace {
// Held to 0 .. high; NaN stays NaN.
double clampEdge(double v, double high) { return v < 0 ? 0 : (v > high ? high : v); }
// NaN stays NaN.
double notBelowZero(double v) { return v < 0 ? 0 : v; }
}  // namespace

void GxFramesCollection::construct(GxGraphic* p, rt::Value t, rt::Ref<GxPoint> b) {
  parent = p;
  type = std::move(t);
  border = b ? std::move(b) : GxPoint::get(0, 0);
  // Comes last, so that the graphic receives a collection whose type and border are already set.
  if (parent) parent->addFrameCollection(rt::Ref<GxFramesCollection>(this));
}

rt::Ref<GxFrame> GxFramesCollection::getByName(std::string_view name) const {
  auto it = framesHash.find(name);
  return it == framesHash.end() ? nullptr : it->second;
}

rt::Ref<GxFrame> GxFramesCollection::getByIndex(int32_t index) const {
  return index >= 0 && size_t(index) < frames.size() ? frames[size_t(index)] : nullptr;
}

// Scans the list instead of the index, so it gives the lowest position when a name occurs twice,
// and an absent name finds the first unnamed frame. Returns -1 when nothing matches.
int32_t GxFramesCollection::getIndexByName(const std::optional<std::string>& name) const {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i] && frames[i]->name == name) return int32_t(i);
  return -1;
}

int32_t GxFramesCollection::getFrameIndex(const rt::Ref<GxFrame>& frame) const {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i] == frame) return int32_t(i);
  return -1;
}

// When the name is already indexed, the stored frame is returned and the given one is not added.
// Callers therefore have to go on with the returned frame, not the one they passed.
rt::Ref<GxFrame> GxFramesCollection::pushFrame(const rt::Ref<GxFrame>& frame) {
  if (!frame) return frame;
  if (frame->name) {
    if (auto stored = getByName(*frame->name)) return stored;
  }
  frames.push_back(frame);
  frame->cacheFrameMatrix();
  if (frame->name) framesHash.emplace(*frame->name, frame);
  return frame;
}

rt::Ref<GxFrame> GxFramesCollection::addSpriteSheetFrame(const rt::Ref<GxRect>& region) {
  if (!region) return nullptr;
  auto f = rt::New<GxFrame>(parent);
  f->set_frame(checkFrame(region));
  // Read after checkFrame has clamped the region in place, so the source size is the clamped one.
  // A region 32 wide at x 240 on a bitmap 256 wide gives a frame and a source size 16 wide.
  f->sourceSize->set(region->width, region->height);
  f->offset->set(0, 0);
  return pushFrame(f);
}

rt::Ref<GxFrame> GxFramesCollection::addAtlasFrame(const rt::Ref<GxRect>& frame, const rt::Ref<GxPoint>& sourceSize,
                                                   const rt::Ref<GxPoint>& offset, std::optional<std::string> name,
                                                   int32_t angle, bool flipX, bool flipY) {
  // Looked up before a frame is built, so a repeated name costs no allocation.
  if (name) {
    if (auto stored = getByName(*name)) return stored;
  }
  if (!frame || !sourceSize || !offset) return nullptr;
  auto f = rt::New<GxFrame>(parent, angle, flipX, flipY);
  f->name = std::move(name);
  f->sourceSize->set(sourceSize->x, sourceSize->y);
  f->offset->set(offset->x, offset->y);
  // The name is read from the frame because the parameter was moved into it above. Only the
  // rectangle is clamped; the source size stays as given.
  f->set_frame(checkFrame(frame, f->name));
  // Both points go back to the pool once their numbers are copied, so the caller must not use them
  // afterwards.
  sourceSize->put();
  offset->put();
  return pushFrame(f);
}

// Appends directly instead of through pushFrame, so no matrix is cached and no name is looked up.
// The rectangle is all zero; the wanted size lives only in sourceSize, which is where
// GxImageFrame::findEmptyFrame looks for it.
rt::Ref<GxFrame> GxFramesCollection::addEmptyFrame(const rt::Ref<GxRect>& size) {
  auto f = rt::New<GxFrame>(parent);
  f->type = GxFrameKind::EMPTY;
  f->set_frame(GxRect::get(0, 0, 0, 0));
  if (size) f->sourceSize->set(size->width, size->height);
  frames.push_back(f);
  return f;
}

// Clamps the edges, not the position and size apart, so a part hanging over the left or top is cut
// off and not shifted in. On a bitmap 100 wide, x -10 with width 50 has its right edge at 40 and
// becomes x 0, width 40. Without a parent both limits are 0 and the rectangle collapses to zero.
// The name plays no part.
rt::Ref<GxRect> GxFramesCollection::checkFrame(const rt::Ref<GxRect>& frame, const std::optional<std::string>&) {
  if (!frame) return frame;
  const double w = parent ? parent->width : 0, h = parent ? parent->height : 0;
  const double x = clampEdge(frame->x, w), y = clampEdge(frame->y, h);
  const double right = clampEdge(frame->x + frame->width, w), bottom = clampEdge(frame->y + frame->height, h);
  // A negative size in the description ends before it starts: an empty frame.
  frame->set(x, y, notBelowZero(right - x), notBelowZero(bottom - y));
  return frame;
}

// Each frame is held by a local reference while it is destroyed, and the list is cleared only
// after all of them are done.
void GxFramesCollection::destroy() {
  for (size_t i = 0; i < frames.size(); ++i)
    if (auto f = frames[i]) f->destroy();
  frames.clear();
  border = GxDestroyUtil::put(border);
  framesHash.clear();
  parent = nullptr;
  type = rt::Value();
}

rt::Ref<GxFramesCollection> GxFramesCollection::addBorder(const rt::Ref<GxPoint>&) {
  throw rt::Error("To be overriden in subclasses");
}

std::string GxFramesCollection::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("frames", rt::toValue(frames)),
                                       LabelValuePair::weak("type", type)});
}

// Skips the duplicate check of pushFrame: a repeated name is appended to the list again, while
// emplace leaves the index on the first frame with that name.
void GxFramesCollection::appendShared(const rt::Ref<GxFrame>& frame) {
  if (!frame) return;
  frames.push_back(frame);
  if (frame->name) framesHash.emplace(*frame->name, frame);
}

rt::Value GxFramesCollection::framesHashValue() {
  // The index by name; a value that is not a frame is stored as null.
  class Access final : public rt::MapAccess<std::string> {
    // The cast relies on the map being made only for *this below, so the object is a
    // GxFramesCollection.
    static FramesHash& index(rt::Object& h) { return static_cast<GxFramesCollection&>(h).framesHash; }

   public:
    size_t size(rt::Object& h) const override { return index(h).size(); }
    bool find(rt::Object& h, const std::string& name, rt::Value& out) const override {
      auto it = index(h).find(name);
      if (it == index(h).end()) return false;
      out = rt::Value(it->second);
      return true;
    }
    // Writes the index alone. The frames list does not change, so a name set here may lead to a
    // frame that has no position in the list.
    void set(rt::Object& h, const std::string& name, const rt::Value& frame) const override {
      index(h)[name] = rt::fromValue<rt::Ref<GxFrame>>(frame);
    }
    bool remove(rt::Object& h, const std::string& name) const override { return index(h).erase(name) > 0; }
    void clear(rt::Object& h) const override { index(h).clear(); }
    void list(rt::Object& h, std::vector<Entry>& out) const override {
      for (const auto& [name, frame] : index(h)) out.emplace_back(name, rt::Value(frame));
    }
  };
  static const char tag = 0;
  // Access has no state and reaches the index through the object given to each call, so one
  // instance serves every collection.
  static const auto access = std::make_shared<const Access>();
  return rt::liveMap<rt::StringMap>(*this, &tag, access);
}

// The new index is filled completely before it replaces the old one, so the given map may itself
// be a view of the current index. A value that is not a string map leaves the index empty. The
// frames list is untouched.
rt::Value GxFramesCollection::set_framesHash(const rt::Value& map) {
  FramesHash replaced;
  if (auto* m = map.as<rt::StringMap>())
    for (const auto& [name, frame] : m->entries()) replaced[name] = rt::fromValue<rt::Ref<GxFrame>>(frame);
  framesHash = std::move(replaced);
  return map;
}

GX_DEFINE_CLASS(GxFramesCollection, "gx.graphics.frames.GxFramesCollection") {
  using C = GxFramesCollection;
  // Stands for the parameters of addAtlasFrame without a number or flag as default. The list below
  // has to stay in step with the defaults in the header.
  const rt::Value no;
  c.implements<IGxDestroyable>()
      .field("frames", &C::frames)
      .viewField("framesHash", &C::framesHashValue, &C::set_framesHash)
      .field("parent", &C::parent)
      .field("type", &C::type)
      .field("border", &C::border)
      .property("numFrames", &C::get_numFrames)
      .method("get_numFrames", &C::get_numFrames)
      .method("getByName", &C::getByName)
      .method("getByIndex", &C::getByIndex)
      .method("getIndexByName", &C::getIndexByName)
      .method("getFrameIndex", &C::getFrameIndex)
      .method("pushFrame", &C::pushFrame)
      .method("addSpriteSheetFrame", &C::addSpriteSheetFrame)
      .method("addAtlasFrame", &C::addAtlasFrame, {no, no, no, no, 0, false, false})
      .method("addEmptyFrame", &C::addEmptyFrame)
      .method("checkFrame", &C::checkFrame)
      .method("destroy", &C::destroy)
      .method("addBorder", &C::addBorder)
      .method("toString", &C::toString)
      .constructor<GxGraphic*, rt::Value, rt::Ref<GxPoint>>();
}

}  // namespace gx
