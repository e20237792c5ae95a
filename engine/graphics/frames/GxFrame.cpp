/*
 * Computes where a region of a graphic lands inside its untrimmed image, and paints, cuts, copies
 * and sorts such regions. cacheFrameMatrix turns region, offset and angle into two stored
 * matrices; the painting methods and prepareMatrix start from these and add rotation, flips or
 * position. Changing the region, offset or angle leaves them stale until cacheFrameMatrix runs
 * again. Cuts and copies write into an optional target frame and reuse its parts. Painting and
 * cutting share one set of scratch objects per frame, so a rectangle handed out by one call can be
 * overwritten by a later one.
 */
#include "engine/graphics/frames/GxFrame.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/graphics/GxGraphic.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Sort.h"
#include "runtime/Utf8.h"

namespace gx {

namespace {
// A NaN read as 0, so that a NaN region gives finite matrices of an empty
// frame.
double num(double v) noexcept { return std::isnan(v) ? 0.0 : v; }

// Without exactly six values, as after destroy, the matrix becomes the identity.
void copyInto(GxMatrix* m, const std::vector<double>& v) {
  if (v.size() == 6) m->setTo(v[0], v[1], v[2], v[3], v[4], v[5]);
  else m->identity();
}
void copyOut(const GxMatrix& m, std::vector<double>& v) {
  if (v.size() != 6) v.resize(6);
  double* o = v.data();
  o[0] = m.a, o[1] = m.b, o[2] = m.c, o[3] = m.d, o[4] = m.tx, o[5] = m.ty;
}
}  // namespace

// frame and uv stay null until set_frame, and the two stored matrices hold six zeros, not the
// identity, until cacheFrameMatrix fills them.
void GxFrame::construct(GxGraphic* p, int32_t a, bool fx, bool fy) {
  point1 = rt::New<platform::Point>();
  point2 = rt::New<platform::Point>();
  rect = rt::New<platform::Rectangle>();
  matrix = rt::New<GxMatrix>();
  parent = p;
  angle = a;
  flipX = fx;
  flipY = fy;
  sourceSize = GxPoint::get(0, 0);
  offset = GxPoint::get(0, 0);
  type = GxFrameKind::NORMAL;
  // The program always renders in tile mode: the tile matrix always exists.
  tileMatrix.assign(6, 0.0);
  blitMatrix.assign(6, 0.0);
}

// Keeps the given rectangle itself, not a copy, and does not put the previous one back into its
// pool; prepareTarget and destroy do that before calling. A null region leaves uv at its old
// values. The stored matrices are not refreshed here.
rt::Ref<GxRect> GxFrame::set_frame(const rt::Ref<GxRect>& region) {
  frame = region;
  if (region) {
    if (!uv) uv = GxRect::get();
    storeUv();
  }
  return region;
}

// uv holds left, top, right and bottom as fractions of the graphic, not a width and height: region
// (32, 0, 16, 16) of a 64 by 64 graphic gives (0.5, 0, 0.75, 0.25). Both frame and uv must be set
// before the call.
void GxFrame::storeUv() {
  const GxRect& r = *frame;
  const double gw = parent ? parent->width : 0, gh = parent ? parent->height : 0;
  uv->set(r.x / gw, r.y / gh, (r.x + r.width) / gw, (r.y + r.height) / gh);
}

// A quarter turn swings the w by h box out of the positive quadrant and the translation brings it
// back: a 30 by 10 box turned by 90 spans x from -10 to 0, so adding h = 10 puts it at 0 to 10,
// now 10 wide and 30 tall.
void GxFrame::applyTurn(GxMatrix* m, double w, double h) const {
  if (angle == GxFrameTurn::POSITIVE_90) {
    m->rotateByPositive90();
    m->translate(h, 0);
  } else if (angle == GxFrameTurn::NEGATIVE_90) {
    m->rotateByNegative90();
    m->translate(0, w);
  }
}

void GxFrame::cacheFrameMatrix() {
  if (!matrix) return;
  double fx = 0, fy = 0, w = 0, h = 0;
  if (frame) fx = num(frame->x), fy = num(frame->y), w = num(frame->width), h = num(frame->height);
  const double ox = offset ? num(offset->x) : 0, oy = offset ? num(offset->y) : 0;
  if (angle != GxFrameTurn::POSITIVE_90 && angle != GxFrameTurn::NEGATIVE_90 && tileMatrix.size() == 6 &&
      blitMatrix.size() == 6) {
    // No quarter turn: both are translations, the same sums the steps below
    // make, written in place.
    double* b = blitMatrix.data();
    // For a region at (100, 50) with offset (3, 4) the translation is (-97, -46), so stored pixel
    // (100, 50) lands at (3, 4). The leading 0 turns the -0 of a negated zero into 0.
    b[0] = 1, b[1] = 0, b[2] = 0, b[3] = 1, b[4] = 0 + -fx + ox, b[5] = 0 + -fy + oy;
    double* t = tileMatrix.data();
    t[0] = 1, t[1] = 0, t[2] = 0, t[3] = 1, t[4] = 0 + ox, t[5] = 0 + oy;
    return;
  }
  // The region's corner moves to the origin first because applyTurn expects the box there; the
  // offset comes last because it is measured in the upright image. The tile matrix below leaves
  // out the first step, so it starts from pixels counted from the region's own corner.
  matrix->identity();
  matrix->translate(-fx, -fy);
  applyTurn(matrix.get(), w, h);
  matrix->translate(ox, oy);
  copyOut(*matrix, blitMatrix);
  matrix->identity();
  applyTurn(matrix.get(), w, h);
  matrix->translate(ox, oy);
  copyOut(*matrix, tileMatrix);
}

GxMatrix* GxFrame::prepareMatrix(GxMatrix* m, int32_t rotation, bool fx, bool fy) const {
  if (!m) return m;
  copyInto(m, tileMatrix);
  // A flip is needed only where the wish differs from how the pixels are stored: a frame stored
  // mirrored and wanted mirrored needs none, and wanted plain it needs one.
  if (rotation == 0 && fx == flipX && fy == flipY) return m;
  return rotateAndFlip(m, rotation, fx != flipX, fy != flipY);
}

// Turns and flips the whole untrimmed image, not just the region, and shifts it after each step so
// that its corner stays at the origin.
GxMatrix* GxFrame::rotateAndFlip(GxMatrix* m, int32_t rotation, bool fx, bool fy) const {
  if (!m || !sourceSize) return m;
  const double sw = num(sourceSize->x), sh = num(sourceSize->y);
  int32_t w = frameInt(sw), h = frameInt(sh);
  if (rotation != 0) {
    // The flips below act on the already turned image, whose width is the former height.
    std::swap(w, h);
    if (rotation == 90) {
      m->rotateByPositive90();
      m->translate(sh, 0);
    } else if (rotation == -90) {
      m->rotateByNegative90();
      m->translate(0, sw);
    }
  }
  // Mirroring sends x to -x and the shift by the width brings it back: in an image 40 wide, x = 5
  // goes to -5 and then to 35.
  if (fx) {
    m->scale(-1, 1);
    m->translate(w, 0);
  }
  if (fy) {
    m->scale(1, -1);
    m->translate(0, h);
  }
  return m;
}

// Computed from the current fields, so it does not depend on cacheFrameMatrix having run. With
// useFrame false the region's position is left out, as in the tile matrix.
GxMatrix* GxFrame::prepareBlitMatrix(GxMatrix* m, bool useFrame) const {
  if (!m) return m;
  double fx = 0, fy = 0, w = 0, h = 0;
  if (frame) fx = num(frame->x), fy = num(frame->y), w = num(frame->width), h = num(frame->height);
  m->identity();
  if (useFrame) m->translate(-fx, -fy);
  applyTurn(m, w, h);
  if (offset) m->translate(num(offset->x), num(offset->y));
  return m;
}

// Here fx and fy are flips to perform, not the wanted state as in prepareMatrix;
// paintRotatedAndFlipped compares with flipX and flipY itself before calling.
GxMatrix* GxFrame::prepareTransformedBlitMatrix(GxMatrix* m, int32_t rotation, bool fx, bool fy) const {
  if (!m) return m;
  copyInto(m, blitMatrix);
  return rotateAndFlip(m, rotation, fx, fy);
}

GxMatrix* GxFrame::fillBlitMatrix(GxMatrix* m) const {
  if (m) copyInto(m, blitMatrix);
  return m;
}

// Two opposite corners suffice because quarter turns and flips keep the edges parallel to the
// axes; sorting the results undoes a swapped corner order. The returned rectangle is the frame's
// own scratch object.
rt::Ref<platform::Rectangle> GxFrame::getDrawFrameRect(const rt::Ref<platform::Matrix>& m) {
  if (!rect) return nullptr;
  if (!frame || !m) {
    rect->setTo(0, 0, 0, 0);
    return rect;
  }
  const double x0 = frame->x, y0 = frame->y, x1 = frame->x + frame->width, y1 = frame->y + frame->height;
  const double ax = m->transformX(x0, y0), ay = m->transformY(x0, y0);
  const double bx = m->transformX(x1, y1), by = m->transformY(x1, y1);
  const double l = ax < bx ? ax : bx, t = ay < by ? ay : by;
  const double r = ax < bx ? bx : ax, b = ay < by ? by : ay;
  rect->setTo(l, t, r - l, b - t);
  return rect;
}

// The expected size is the source size in whole pixels, with width and height exchanged under
// rotation. Without merge, only the area that size covers at point is cleared in a given bitmap; a
// new one starts fully transparent.
GxFrame::Bitmap GxFrame::checkInputBitmap(Bitmap target, const rt::Ref<platform::Point>& point, int32_t rotation,
                                          bool merge, bool disposeIfDifferent) {
  int32_t w = sourceSize ? frameInt(sourceSize->x) : 0, h = sourceSize ? frameInt(sourceSize->y) : 0;
  if (rotation != 0) std::swap(w, h);
  if (target && disposeIfDifferent) target = GxDestroyUtil::disposeIfNotEqual(target, w, h);
  if (target && !merge && rect) {
    rect->setTo(point ? point->x : 0, point ? point->y : 0, w, h);
    target->fillRect(rect, 0);
  }
  if (!target) {
    try {
      target = rt::New<platform::BitmapData>(w, h, true, 0);
    } catch (const rt::KitError&) {
      return nullptr;  // refused: larger than a bitmap may be
    }
  }
  return target;
}

GxFrame::Bitmap GxFrame::paint(Bitmap target, rt::Ref<platform::Point> point, bool merge, bool disposeIfDifferent) {
  if (!point1 || !sourceSize) return nullptr;  // destroyed
  if (!point) {
    point = point1;
    point->setTo(0, 0);
  }
  Bitmap bitmap = checkInputBitmap(std::move(target), point, 0, merge, disposeIfDifferent);
  // An EMPTY frame, or one without a region or pixels, still gives back the prepared bitmap.
  if (!bitmap || type == GxFrameKind::EMPTY || !frame || !parent || !parent->bitmap) return bitmap;
  // Pixels stored upright are copied directly, with no matrix: offset (3, 4) and point (10, 10)
  // put the region at (13, 14).
  if (angle == GxFrameTurn::NONE) {
    point2->setTo(offset->x + point->x, offset->y + point->y);
    rect->setTo(frame->x, frame->y, frame->width, frame->height);
    bitmap->copyPixels(parent->bitmap, rect, point2, nullptr, nullptr, merge);
  } else {
    fillBlitMatrix(matrix.get());
    matrix->translate(point->x, point->y);
    // The clip rectangle is where the region lands in the target; without it the rest of the
    // graphic would be drawn too, neighbouring frames included.
    getDrawFrameRect(matrix);
    bitmap->draw(parent->bitmap, matrix, nullptr, platform::BlendMode::NORMAL, rect, false);
  }
  return bitmap;
}

GxFrame::Bitmap GxFrame::paintRotatedAndFlipped(Bitmap target, rt::Ref<platform::Point> point, int32_t rotation,
                                                bool fx, bool fy, bool merge, bool disposeIfDifferent) {
  if (!point2 || !sourceSize) return nullptr;  // destroyed
  if (type == GxFrameKind::EMPTY && rotation == 0) return paint(std::move(target), point, merge, disposeIfDifferent);
  if (!point) {
    point = point2;
    point->setTo(0, 0);
  }
  Bitmap bitmap = checkInputBitmap(std::move(target), point, rotation, merge, disposeIfDifferent);
  if (!bitmap || type == GxFrameKind::EMPTY || !frame || !parent || !parent->bitmap) return bitmap;
  prepareTransformedBlitMatrix(matrix.get(), rotation, fx != flipX, fy != flipY);
  // The point is added after turning and flipping, so it is a position in the target and is not
  // mirrored itself.
  matrix->translate(point->x, point->y);
  getDrawFrameRect(matrix);
  bitmap->draw(parent->bitmap, matrix, nullptr, platform::BlendMode::NORMAL, rect, false);
  return bitmap;
}

rt::Ref<GxFrame> GxFrame::prepareTarget(rt::Ref<GxFrame> target) const {
  if (!target) return rt::New<GxFrame>(parent, angle);
  target->parent = parent;
  target->angle = angle;
  // A region shared with this frame must not go back to the pool, since this frame still reads it.
  // The next line then drops the target's reference, so that it does not hold on to a pooled
  // rectangle.
  if (target->frame && target->frame != frame) target->frame->put();
  target->set_frame(nullptr);
  if (!target->sourceSize) target->sourceSize = GxPoint::get(0, 0);  // a destroyed frame given to refill
  if (!target->offset) target->offset = GxPoint::get(0, 0);
  return target;
}

rt::Ref<GxRect> GxFrame::uprightArea(const rt::Ref<GxRect>& r, double sx, double sy) const {
  const double w = frame ? frame->width : 0, h = frame ? frame->height : 0;
  auto box = angle == GxFrameTurn::NONE ? GxRect::get(0, 0, w, h) : GxRect::get(0, 0, h, w);
  // r is moved into the coordinates of the box: offset (3, 4) and r (0, 0, 20, 20) give (-3, -4,
  // 20, 20), and cutting a 30 by 10 box with it leaves (0, 0, 17, 10). The caller takes over the
  // result.
  auto area = box->intersection(GxRect::weak(r->x - sx, r->y - sy, r->width, r->height), GxRect::get());
  box->put();
  return area;
}

void GxFrame::storeArea(const rt::Ref<GxFrame>& target, rt::Ref<GxRect> area) const {
  const double w = frame ? frame->width : 0, h = frame ? frame->height : 0;
  // Undoes the frame's turn with the opposite one: a region 10 wide and 30 tall with angle -90 is
  // 30 by 10 when upright, and its upright part (0, 0, 5, 10) becomes (0, 0, 10, 5) as stored.
  if (angle != GxFrameTurn::NONE) {
    matrix->identity();
    if (angle == GxFrameTurn::NEGATIVE_90) {
      matrix->rotateByPositive90();
      matrix->translate(w, 0);
    } else if (angle == GxFrameTurn::POSITIVE_90) {
      matrix->rotateByNegative90();
      matrix->translate(0, h);
    }
    const double x0 = area->x, y0 = area->y, x1 = area->x + area->width, y1 = area->y + area->height;
    const double ax = matrix->transformX(x0, y0), ay = matrix->transformY(x0, y0);
    const double bx = matrix->transformX(x1, y1), by = matrix->transformY(x1, y1);
    const double l = ax < bx ? ax : bx, t = ay < by ? ay : by;
    area->set(l, t, (ax < bx ? bx : ax) - l, (ay < by ? by : ay) - t);
  }
  // Until here the area is relative to the region; adding the region's corner makes it a place in
  // the graphic.
  area->offset(frame ? frame->x : 0, frame ? frame->y : 0);
  target->set_frame(area);
  // Reads the target's offset and angle, so callers must have set both before storeArea.
  target->cacheFrameMatrix();
}

rt::Ref<GxFrame> GxFrame::markEmpty(const rt::Ref<GxFrame>& target, rt::Ref<GxRect> area) {
  target->type = GxFrameKind::EMPTY;
  area->set(0, 0, 0, 0);
  target->set_frame(area);
  target->offset->set(0, 0);
  return target;
}

// Cuts away what lies outside r but keeps the full source size and the name, so the clipped frame
// still stands for an image of the same size.
rt::Ref<GxFrame> GxFrame::clipTo(const rt::Ref<GxRect>& r, rt::Ref<GxFrame> clipped) {
  if (!sourceSize || !r) return clipped;
  clipped = prepareTarget(std::move(clipped));
  clipped->sourceSize->set(sourceSize->x, sourceSize->y);
  clipped->name = name;
  if (type == GxFrameKind::EMPTY) {
    clipped->type = GxFrameKind::EMPTY;
    clipped->offset->set(0, 0);
    return clipped;
  }
  const double ox = offset->x, oy = offset->y;
  auto area = uprightArea(r, ox, oy);
  if (area->width == 0 || area->height == 0) return markEmpty(clipped, area);
  clipped->type = GxFrameKind::NORMAL;
  clipped->offset->set(area->x + ox, area->y + oy);
  storeArea(clipped, area);
  return clipped;
}

// Unlike in clipTo, r becomes the whole new image: the source size is that of r and the offset is
// counted from its corner. The name is left untouched, which is why setBorderTo sets it
// afterwards.
rt::Ref<GxFrame> GxFrame::subFrameTo(const rt::Ref<GxRect>& r, rt::Ref<GxFrame> sub) {
  if (!sourceSize || !r) return sub;
  sub = prepareTarget(std::move(sub));
  sub->sourceSize->set(r->width, r->height);
  if (type == GxFrameKind::EMPTY) {
    sub->type = GxFrameKind::EMPTY;
    sub->offset->set(0, 0);
    return sub;
  }
  const double ox = offset->x, oy = offset->y;
  auto area = uprightArea(r, ox > 0 ? ox : 0, oy > 0 ? oy : 0);
  if (area->width == 0 || area->height == 0) return markEmpty(sub, area);
  sub->type = GxFrameKind::NORMAL;
  // With offset (3, 4), a 30 by 10 box and r (10, 0, 20, 20) the area is (7, 0, 20, 10), so the
  // new offset is (7 - 10 + 3, 0 - 0 + 4) = (0, 4).
  sub->offset->set(area->x - r->x + ox, area->y - r->y + oy);
  storeArea(sub, area);
  return sub;
}

rt::Ref<GxFrame> GxFrame::setBorderTo(const rt::Ref<GxPoint>& border, rt::Ref<GxFrame> target) {
  if (!sourceSize || !border) return target;
  // A border of 1 on a 32 by 32 image leaves (1, 1, 30, 30).
  auto inner = GxRect::get(border->x, border->y, sourceSize->x - 2 * border->x, sourceSize->y - 2 * border->y);
  auto result = subFrameTo(inner, std::move(target));
  result->name = name;
  inner->put();
  return result;
}

void GxFrame::prefetchParts() const {
  for (const void* part : {static_cast<const void*>(frame.get()), static_cast<const void*>(uv.get()),
                           static_cast<const void*>(sourceSize.get()), static_cast<const void*>(offset.get()),
                           static_cast<const void*>(tileMatrix.data()), static_cast<const void*>(blitMatrix.data())})
    if (part) __builtin_prefetch(part);
}

bool GxFrame::refillCopy(GxFrame& t) const {
  // Only a copy that owns every piece it is filled into; anything shared
  // with this frame (or missing) takes the general path.
  if (!sourceSize || !frame || !t.frame || !t.uv || !t.sourceSize || !t.offset || t.frame == frame || t.uv == uv ||
      t.sourceSize == sourceSize || t.offset == offset || &t == this)
    return false;
  t.parent = parent;
  t.angle = angle;
  t.offset->set(offset->x, offset->y);
  t.flipX = flipX;
  t.flipY = flipY;
  t.sourceSize->set(sourceSize->x, sourceSize->y);
  t.frame->set(frame->x, frame->y, frame->width, frame->height);
  // Needs the parent and region stored above, as it divides by the parent's size.
  t.storeUv();
  t.type = type;
  if (t.name != name) t.name = name;
  t.cacheFrameMatrix();
  return true;
}

rt::Ref<GxFrame> GxFrame::copyTo(rt::Ref<GxFrame> clone) {
  if (!sourceSize) return clone;
  if (clone && refillCopy(*clone)) return clone;
  // A copy refilled again and again (a sprite's drawn frame, every frame
  // change) keeps its own region and refills it in place, instead of
  // putting it back into the pool and taking another.
  rt::Ref<GxRect> region;
  // Has to happen before prepareTarget, which would put a region it still finds on the clone into
  // the pool.
  if (frame && clone && clone->frame && clone->frame != frame) region = std::move(clone->frame);
  clone = prepareTarget(std::move(clone));
  clone->offset->set(offset->x, offset->y);
  clone->flipX = flipX;
  clone->flipY = flipY;
  clone->sourceSize->set(sourceSize->x, sourceSize->y);
  if (region) region->set(frame->x, frame->y, frame->width, frame->height);
  else if (frame) region = GxRect::get(frame->x, frame->y, frame->width, frame->height);
  clone->set_frame(region);
  clone->type = type;
  clone->name = name;
  clone->cacheFrameMatrix();
  return clone;
}

void GxFrame::destroy() {
  name.reset();
  parent = nullptr;
  sourceSize = GxDestroyUtil::put(sourceSize);
  offset = GxDestroyUtil::put(offset);
  // The region goes back to its pool here because set_frame only replaces the reference.
  if (frame) frame->put();
  set_frame(nullptr);
  uv = GxDestroyUtil::put(uv);
  tileMatrix.clear();
  blitMatrix.clear();
}

std::string GxFrame::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("name", name ? rt::Value(*name) : rt::Value())});
}

int32_t GxFrame::nameNumber(std::string_view s, int32_t prefixLength, int32_t postfixLength) {
  const int64_t length = int64_t(rt::utf8::length(s));
  auto clampIndex = [&](int64_t i) { return i < 0 ? 0 : (i > length ? length : i); };
  // Positions count characters, not bytes, and are clamped to the name: "idle0012.png" with prefix
  // 4 and postfix 4 has 12 characters, so 4 to 8 is "0012", read as 12. The 64-bit arithmetic
  // keeps a negative postfix from overflowing.
  int64_t from = clampIndex(prefixLength), to = clampIndex(length - int64_t(postfixLength));
  if (from > to) std::swap(from, to);
  const size_t a = rt::utf8::byteOffset(s, size_t(from)), b = rt::utf8::byteOffset(s, size_t(to));
  const std::string_view part = s.substr(a, b - a);
  // Hexadecimal only when the part itself starts with "0x": after white space
  // or a sign, "0x10" is the decimal 0 followed by other characters (the
  // shared parser would read it as hexadecimal there too).
  size_t at = 0;
  while (at < part.size() && (part[at] == ' ' || (part[at] >= '\t' && part[at] <= '\r'))) ++at;
  if (at < part.size() && (part[at] == '+' || part[at] == '-')) ++at;
  if (at > 0 && at + 1 < part.size() && part[at] == '0' && (part[at + 1] == 'x' || part[at + 1] == 'X'))
    return 0;
  return rt::parseInt(part, rt::IntOverflow::Saturate).value_or(0);
}

// With prefix 3, "run2" comes before "run10" because the numbers are compared, not the text. A
// missing frame or name counts as 0. The numbers are compared instead of subtracted because a
// difference of two int32 values can overflow.
int32_t GxFrame::sortByName(const rt::Ref<GxFrame>& frame1, const rt::Ref<GxFrame>& frame2, int32_t prefixLength,
                            int32_t postfixLength) {
  auto number = [&](const rt::Ref<GxFrame>& f) {
    return f && f->name ? nameNumber(*f->name, prefixLength, postfixLength) : 0;
  };
  const int32_t n1 = number(frame1), n2 = number(frame2);
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void GxFrame::sort(std::vector<rt::Ref<GxFrame>>& frames, int32_t prefixLength, int32_t postfixLength) {
  rt::stableSort(frames, [&](const rt::Ref<GxFrame>& a, const rt::Ref<GxFrame>& b) {
    return sortByName(a, b, prefixLength, postfixLength);
  });
}

namespace {
// The by-name form sorts a runtime array in place.
void sortArray(const rt::Ref<rt::Array>& frames, int32_t prefixLength, int32_t postfixLength) {
  if (!frames) return;
  // A live view (a collection's `frames` read by name) is sorted through a copy.
  std::vector<rt::Value> viewed;
  std::vector<rt::Value>& items = frames->live() ? (viewed = frames->values()) : frames->items;
  rt::stableSort(items, [&](const rt::Value& a, const rt::Value& b) {
    return GxFrame::sortByName(rt::Ref<GxFrame>(a.as<GxFrame>()), rt::Ref<GxFrame>(b.as<GxFrame>()), prefixLength,
                               postfixLength);
  });
  // The sorted copy is written back item by item through set; a plain array was already sorted in
  // its own storage.
  if (frames->live())
    for (size_t i = 0; i < items.size(); ++i) frames->set(int32_t(i), items[i]);
}
}  // namespace

GX_DEFINE_CLASS(GxFrame, "gx.graphics.frames.GxFrame") {
  using F = GxFrame;
  const rt::Value no;
  // A write to "frame" by name goes through set_frame, so uv follows; writes to "angle" and
  // "offset" are plain and need cacheFrameMatrix afterwards.
  c.implements<IGxDestroyable>()
      .field("point1", &F::point1)
      .field("point2", &F::point2)
      .field("rect", &F::rect)
      .field("matrix", &F::matrix)
      .field("name", &F::name)
      .field("frame", &F::frame, &F::set_frame)
      .field("uv", &F::uv)
      .field("parent", &F::parent)
      .field("angle", &F::angle)
      .field("flipX", &F::flipX)
      .field("flipY", &F::flipY)
      .field("sourceSize", &F::sourceSize)
      .field("offset", &F::offset)
      .field("type", &F::type)
      .field("tileMatrix", &F::tileMatrix)
      .field("blitMatrix", &F::blitMatrix)
      .method("set_frame", &F::set_frame)
      .method("cacheFrameMatrix", &F::cacheFrameMatrix)
      .method("prepareMatrix", &F::prepareMatrix, {no, 0, false, false})
      .method("rotateAndFlip", &F::rotateAndFlip, {no, 0, false, false})
      .method("prepareBlitMatrix", &F::prepareBlitMatrix, {no, true})
      .method("prepareTransformedBlitMatrix", &F::prepareTransformedBlitMatrix, {no, 0, false, false})
      .method("fillBlitMatrix", &F::fillBlitMatrix)
      .method("getDrawFrameRect", &F::getDrawFrameRect)
      .method("checkInputBitmap", &F::checkInputBitmap, {no, no, 0, false, false})
      .method("paint", &F::paint, {no, no, false, false})
      .method("paintRotatedAndFlipped", &F::paintRotatedAndFlipped, {no, no, 0, false, false, false, false})
      .method("clipTo", &F::clipTo)
      .method("subFrameTo", &F::subFrameTo)
      .method("setBorderTo", &F::setBorderTo)
      .method("copyTo", &F::copyTo)
      .method("destroy", &F::destroy)
      .method("toString", &F::toString)
      .staticMethod("sort", &sortArray)
      .staticMethod("sortByName", &F::sortByName)
      .constructor<GxGraphic*, int32_t, bool, bool>({no, 0, false, false});
}

}  // namespace gx
