/*
 * Finds or makes collections that hold one frame of a graphic. A source first becomes a graphic in
 * the bitmap cache; the graphic's IMAGE collections are then searched for the same rectangle and
 * border, and only on a miss is a collection built, which registers itself and so is found next
 * time. Empty frames have a search of their own, by size. The bordered variants first make a
 * padded copy of the pixels and then pass through addBorder.
 */
#include "engine/graphics/frames/GxImageFrame.h"

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/math/GxMath.h"
#include "engine/graphics/frames/PaddedCopy.h"
#include "runtime/Error.h"

namespace gx {

namespace {
BitmapFrontEnd& imageCache() { return *BitmapFrontEnd::instance(); }
}  // namespace

void GxImageFrame::construct(GxGraphic* p, rt::Ref<GxPoint> b) {
  // The type has to be the one findFrame and findEmptyFrame ask the graphic for, or a new
  // collection would never be found again.
  GxFramesCollection::construct(p, GxFrameCollectionType::IMAGE(), std::move(b));
}

rt::Ref<GxImageFrame> GxImageFrame::fromImage(const rt::Value& source) {
  return fromGraphic(imageCache().add(source).get());
}

rt::Ref<GxImageFrame> GxImageFrame::fromRectangle(const rt::Value& source, const rt::Ref<GxRect>& region) {
  return fromGraphic(imageCache().add(source).get(), region);
}

// On a miss the given region becomes the frame's own rectangle and is changed in place; on a hit
// it is left as it was.
rt::Ref<GxImageFrame> GxImageFrame::fromGraphic(GxGraphic* graphic, rt::Ref<GxRect> region) {
  if (!graphic) return nullptr;
  // Holds the graphic through the look-up and the building, which use only the raw pointer.
  rt::Ref<GxGraphic> keep(graphic);
  auto whole = region ? nullptr : GxRect::get(0, 0, graphic->width, graphic->height);
  auto found = findFrame(graphic, region ? region : whole);
  if (found) {
    // The temporary rectangle is returned only on a hit. On a miss it goes to the new frame and
    // must not be released here.
    if (whole) whole->put();
    return found;
  }
  auto collection = rt::New<GxImageFrame>(graphic);
  if (!region) {
    region = whole;
  } else {
    // A zero width or height reaches to the graphic's far edge: region (16, 0, 0, 0) on a 64 by 32
    // graphic becomes 48 wide and 32 high.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  collection->addSpriteSheetFrame(region);
  return collection;
}

rt::Ref<GxImageFrame> GxImageFrame::fromFrame(const rt::Ref<GxFrame>& source) {
  if (!source || !source->parent || !source->frame) return nullptr;
  GxGraphic* graphic = source->parent;
  rt::Ref<GxGraphic> keep(graphic);
  if (auto found = findFrame(graphic, source->frame)) return found;
  auto collection = rt::New<GxImageFrame>(graphic);
  const auto& r = source->frame;
  // The rectangle is copied because the new frame takes over and clamps what it is given, which
  // would otherwise alter the source frame. Only the rectangle carries over; offset and source
  // size start anew.
  collection->addSpriteSheetFrame(GxRect::get(r->x, r->y, r->width, r->height));
  return collection;
}

// Only the size of the rectangle counts, both in the search and in the new frame, so the rectangle
// stays with the caller.
rt::Ref<GxImageFrame> GxImageFrame::fromEmptyFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frame) {
  if (!graphic || !frame) return nullptr;
  if (auto found = findEmptyFrame(graphic, frame)) return found;
  auto collection = rt::New<GxImageFrame>(graphic);
  collection->addEmptyFrame(frame);
  return collection;
}

rt::Ref<GxImageFrame> GxImageFrame::findFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frameRect,
                                              const rt::Ref<GxPoint>& frameBorder) {
  if (!graphic || !frameRect) return nullptr;
  // A missing border means (0, 0), taken from the pool for this search and returned before
  // leaving, which is why the loop breaks instead of returning.
  auto zero = frameBorder ? nullptr : GxPoint::get(0, 0);
  const rt::Ref<GxPoint>& border = frameBorder ? frameBorder : zero;
  rt::Ref<GxImageFrame> result;
  for (const auto& c : graphic->getFramesCollections(GxFrameCollectionType::IMAGE())) {
    auto* image = dynamic_cast<GxImageFrame*>(c.get());
    if (!image || !image->equals(frameRect, border)) continue;
    // Empty frames have the rectangle (0, 0, 0, 0), so a request for a zero rectangle would
    // otherwise match one. equals has already made sure that there is a frame.
    if (image->get_frame()->type == GxFrameKind::EMPTY) continue;
    result = image;
    break;
  }
  if (zero) zero->put();
  return result;
}

rt::Ref<GxImageFrame> GxImageFrame::findEmptyFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frame) {
  if (!graphic || !frame) return nullptr;
  for (const auto& c : graphic->getFramesCollections(GxFrameCollectionType::IMAGE())) {
    auto* image = dynamic_cast<GxImageFrame*>(c.get());
    auto f = image ? image->get_frame() : nullptr;
    // Only empty frames are wanted here, since an ordinary frame may well have the same source
    // size.
    if (!f || !f->sourceSize || f->type != GxFrameKind::EMPTY) continue;
    if (f->sourceSize->x == frame->width && f->sourceSize->y == frame->height) return image;
  }
  return nullptr;
}

rt::Ref<GxImageFrame> GxImageFrame::fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                  const rt::Ref<GxPoint>& border,
                                                                  const rt::Ref<GxRect>& region) {
  if (!border) return nullptr;
  auto bordered = paddedCopy(source, nullptr, nullptr, border, region);
  // The padded bitmap is taken whole, its added edge included; addBorder then marks that edge as
  // border.
  auto whole = fromGraphic(bordered.get());
  if (!whole) return nullptr;
  // addBorder is declared with the base type, but the override here returns only GxImageFrame
  // objects, so the cast holds.
  return rt::refCast<GxImageFrame>(whole->addBorder(border));
}

rt::Ref<GxImageFrame> GxImageFrame::fromFrameAddSpacesAndBorders(const rt::Ref<GxFrame>& source,
                                                                 const rt::Ref<GxPoint>& border) {
  if (!source) return nullptr;
  auto pixels = source->paint();
  return pixels ? fromBitmapAddSpacesAndBorders(rt::Value(pixels), border) : nullptr;
}

// A null border argument counts as (0, 0), while a collection whose own border is gone equals
// nothing.
bool GxImageFrame::equals(const rt::Ref<GxRect>& rect, const rt::Ref<GxPoint>& b) const {
  auto f = get_frame();
  if (!f || !f->frame || !rect) return false;
  const GxRect& r = *f->frame;
  if (!GxMath::equal(rect->x, r.x) || !GxMath::equal(rect->y, r.y) || !GxMath::equal(rect->width, r.width) ||
      !GxMath::equal(rect->height, r.height))
    return false;
  const double bx = b ? b->x : 0, by = b ? b->y : 0;
  return border && GxMath::equal(bx, border->x) && GxMath::equal(by, border->y);
}

rt::Ref<GxFramesCollection> GxImageFrame::addBorder(const rt::Ref<GxPoint>& b) {
  auto f = get_frame();
  if (!f || !f->frame || !b || !border || !parent) return nullptr;
  // Borders add up: (1, 1) on a collection bordered (2, 2) gives (3, 3). The sum identifies the
  // collection, whereas the frame below gets only the added part, because it already reflects the
  // earlier border.
  auto combined = GxPoint::get(border->x + b->x, border->y + b->y);
  if (auto found = findFrame(parent, f->frame, combined)) {
    combined->put();
    return found;
  }
  // The new collection keeps the combined point as its border, so it is released only on the path
  // above.
  auto collection = rt::New<GxImageFrame>(parent, combined);
  collection->pushFrame(f->setBorderTo(b));
  return collection;
}

void GxImageFrame::destroy() { GxFramesCollection::destroy(); }

GX_DEFINE_CLASS(GxImageFrame, "gx.graphics.frames.GxImageFrame") {
  using I = GxImageFrame;
  const rt::Value no;
  c.property("frame", &I::get_frame)
      .method("get_frame", &I::get_frame)
      .method("equals", &I::equals)
      .method("addBorder", &I::addBorder)
      .method("destroy", &I::destroy)
      .staticMethod("fromImage", &I::fromImage)
      .staticMethod("fromRectangle", &I::fromRectangle)
      .staticMethod("fromGraphic", &I::fromGraphic)
      .staticMethod("fromFrame", &I::fromFrame)
      .staticMethod("fromEmptyFrame", &I::fromEmptyFrame)
      .staticMethod("findFrame", &I::findFrame)
      .staticMethod("findEmptyFrame", &I::findEmptyFrame)
      .staticMethod("fromBitmapAddSpacesAndBorders", &I::fromBitmapAddSpacesAndBorders)
      .staticMethod("fromFrameAddSpacesAndBorders", &I::fromFrameAddSpacesAndBorders)
      .constructor<GxGraphic*, rt::Ref<GxPoint>>();
}

}  // namespace gx
