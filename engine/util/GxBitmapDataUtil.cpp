/*
 * Pixel work on whole bitmaps: blending, comparing, recolouring, and laying out sprite sheets with
 * gaps, borders or rotated copies. Pixels are 32-bit values with alpha in the top byte, then red,
 * green and blue. merge and replaceColor write into a bitmap they are given, and so does
 * copyBorderPixels, which addSpacesAndBorders runs as its last step on the sheet it has just
 * built. generateRotations draws through one shared matrix, so that matrix holds nothing of use
 * between calls.
 */
#include "engine/util/GxBitmapDataUtil.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"

namespace gx {

using Bitmap = GxBitmapDataUtil::Bitmap;
using platform::BitmapData;

rt::Ref<GxMatrix> GxBitmapDataUtil::matrix;

void GxBitmapDataUtil::bootStatics() {
  if (!matrix) matrix = rt::New<GxMatrix>();
}
void GxBitmapDataUtil::resetStatics() { matrix = nullptr; }

// The multiplier m runs from 0 (all d) to 256 (all s): s = 200, d = 100 and m = 128 give 150.
// Working in doubles keeps large multipliers from overflowing.
int32_t GxBitmapDataUtil::mergeColorComponent(int32_t s, int32_t d, int32_t m) {
  return rt::toInt32((double(s) * m + double(d) * (256.0 - m)) / 256.0);
}

void GxBitmapDataUtil::merge(const Bitmap& source, const rt::Ref<platform::Rectangle>& r, const Bitmap& dest,
                             const rt::Ref<platform::Point>& p, int32_t rm, int32_t gm, int32_t bm, int32_t am) {
  // The clipping below writes to r and p themselves, so a caller that wants to reuse them must
  // pass copies.
  if (!source || !dest || !r || !p) return;
  // Rounding a NaN (or an infinity) to a pixel has no meaning: nothing to do.
  for (double v : {r->x, r->y, r->width, r->height, p->x, p->y})
    if (!std::isfinite(v)) return;
  const double sw = source->get_width(), sh = source->get_height();
  const double dw = dest->get_width(), dh = dest->get_height();
  // Leaves early when the start lies past the right or bottom edge of either bitmap, or the region
  // ends before the source begins.
  if (p->x >= dw || p->y >= dh || r->x >= sw || r->y >= sh || r->x + r->width <= 0 || r->y + r->height <= 0) return;
  // Each pass settles what the one before may have moved; a few suffice.
  for (int pass = 0; pass < 8; ++pass) {
    if (!(r->x + r->width > sw || r->y + r->height > sh || r->x < 0 || r->y < 0 || p->x < 0 || p->y < 0)) break;
    if (r->x + r->width > sw) r->width = sw - r->x;
    if (r->y + r->height > sh) r->height = sh - r->y;
    // Cutting off the part left of the source moves the target by the same amount. With r.x = -3,
    // width 10 and p.x = 5, the result is r.x = 0, width 7 and p.x = 8. r.x is zeroed last because
    // the other two steps read it.
    if (r->x < 0) p->x -= r->x, r->width += r->x, r->x = 0;
    if (r->y < 0) p->y -= r->y, r->height += r->y, r->y = 0;
    // Checked again because the shift just made can push the target past the destination's edge.
    if (p->x >= dw || p->y >= dh) return;
    // The mirror case: with p.x = -4, r.x = 2 and width 10, the first four columns would land
    // outside, leaving r.x = 6, width 6 and p.x = 0.
    if (p->x < 0) r->x -= p->x, r->width += p->x, p->x = 0;
    if (p->y < 0) r->y -= p->y, r->height += p->y, p->y = 0;
  }
  // The cuts can use up the whole region, for example when the target lies further left than the
  // region is wide.
  if (r->width <= 0 || r->height <= 0) return;
  // Rounded only after clipping, so the clipping works on the exact fractions.
  const int32_t sx = rt::roundToInt(r->x), sy = rt::roundToInt(r->y);
  const int32_t w = rt::roundToInt(r->width), h = rt::roundToInt(r->height);
  const int32_t dx = rt::roundToInt(p->x), dy = rt::roundToInt(p->y);
  // Blends one channel and puts it back in its place. The clamp matters for multipliers outside 0
  // to 256: s = 200, d = 100 and m = 512 give 300, which would otherwise spill into the next
  // channel.
  auto mix = [](uint32_t s, uint32_t d, int shift, int32_t m) {
    int32_t c = mergeColorComponent(int32_t(s >> shift & 0xFF), int32_t(d >> shift & 0xFF), m);
    return uint32_t(std::clamp(c, 0, 255)) << shift;
  };
  for (int32_t i = 0; i < w; ++i) {
    for (int32_t j = 0; j < h; ++j) {
      uint32_t s = uint32_t(source->getPixel32(sx + i, sy + j)), d = uint32_t(dest->getPixel32(dx + i, dy + j));
      dest->setPixel32(dx + i, dy + j, int32_t(mix(s, d, 24, am) | mix(s, d, 16, rm) | mix(s, d, 8, gm) | mix(s, d, 0, bm)));
    }
  }
}

// A difference that wraps within a byte: 20 and 10 give 10, while 10 and 20 give -10 + 256 = 246.
// For byte inputs the result stays in 0 to 255.
int32_t GxBitmapDataUtil::getDiff(int32_t a, int32_t b) {
  int32_t d = rt::wrapSub(a, b);
  return d >= 0 ? d : rt::wrapAdd(256, d);
}

// The result has two kinds: a number (0 for no difference or a missing bitmap, -3 for unequal
// widths, -4 for unequal heights) or a bitmap of the differences. Callers must test which one they
// received.
rt::Value GxBitmapDataUtil::compare(const Bitmap& a, const Bitmap& b) {
  if (a == b) return rt::Value(0);
  if (!a || !b) return rt::Value(0);
  if (a->get_width() != b->get_width()) return rt::Value(-3);
  if (a->get_height() != b->get_height()) return rt::Value(-4);
  // Starts fully transparent, so pixels that match need no write.
  auto diff = rt::New<BitmapData>(a->get_width(), a->get_height(), true, 0);
  bool differs = false;
  for (int32_t x = 0; x < a->get_width(); ++x) {
    for (int32_t y = 0; y < a->get_height(); ++y) {
      uint32_t p = uint32_t(a->getPixel32(x, y)), q = uint32_t(b->getPixel32(x, y));
      if (p == q) continue;
      differs = true;
      auto ch = [&](int shift) { return uint32_t(getDiff(int32_t(p >> shift & 0xFF), int32_t(q >> shift & 0xFF))); };
      // A colour difference is stored opaque, channel by channel, and any alpha difference in that
      // pixel is ignored. When only alpha differs the pixel is white with the difference as its
      // alpha: 0x80 against 0xFF gives 0x81FFFFFF.
      if ((p & 0xFFFFFF) != (q & 0xFFFFFF))
        diff->setPixel32(x, y, int32_t(0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0)));
      else
        diff->setPixel32(x, y, int32_t(ch(24) << 24 | 0xFFFFFFu));
    }
  }
  return differs ? rt::Value(diff) : rt::Value(0);
}

double GxBitmapDataUtil::getMemorySize(const Bitmap& b) {
  if (!b) return 0;
  // Four bytes a pixel, so 100 x 50 gives 20000.
  return rt::wrapMul(rt::wrapMul(b->get_width(), b->get_height()), 4);
}

rt::Ref<rt::Array> GxBitmapDataUtil::replaceColor(const Bitmap& bitmap, int32_t color, int32_t newColor, bool fetch,
                                                  const rt::Ref<GxRect>& region) {
  // With fetch the array lists the changed positions and is empty if there were none. Without
  // fetch the return value is null for no change, and an empty array made at the end for some
  // change.
  rt::Ref<rt::Array> result = fetch ? rt::newArray() : nullptr;
  if (!bitmap) return result;
  int32_t x0 = 0, y0 = 0, w = bitmap->get_width(), h = bitmap->get_height();
  if (region) {
    x0 = rt::toInt32(region->x), y0 = rt::toInt32(region->y);
    w = rt::toInt32(region->width), h = rt::toInt32(region->height);
  }
  const int32_t columns = std::min(w, bitmap->get_width()), rows = std::min(h, bitmap->get_height());
  bool changed = false;
  bitmap->lock();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      // Widened to 64 bits so that a region offset near the integer limit cannot overflow when the
      // column or row is added.
      int64_t px = int64_t(x0) + c, py = int64_t(y0) + r;
      // Only pixels of the bitmap count: outside ones read 0 but cannot change.
      if (px < 0 || py < 0 || px >= bitmap->get_width() || py >= bitmap->get_height()) continue;
      // The whole value is compared, alpha included, so the same colour at another opacity does
      // not match.
      if (bitmap->getPixel32(int32_t(px), int32_t(py)) != color) continue;
      bitmap->setPixel32(int32_t(px), int32_t(py), newColor);
      changed = true;
      if (fetch) result->push(rt::Value(GxPoint::get(double(px), double(py))));
    }
  }
  bitmap->unlock();
  if (changed && !result) result = rt::newArray();
  return result;
}

Bitmap GxBitmapDataUtil::addSpacesAndBorders(const Bitmap& bitmap, const rt::Ref<GxPoint>& frameSize,
                                             const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& border,
                                             const rt::Ref<GxRect>& region) {
  if (!bitmap) return nullptr;
  double rx = 0, ry = 0, rw = bitmap->get_width(), rh = bitmap->get_height();
  if (region) rx = region->x, ry = region->y, rw = region->width, rh = region->height;
  // Without a frame size the region counts as a single frame, which then only gains a border.
  int32_t fw = frameSize ? rt::toInt32(frameSize->x) : rt::toInt32(rw);
  int32_t fh = frameSize ? rt::toInt32(frameSize->y) : rt::toInt32(rh);
  // A frame side below 1 cannot divide the region: the region is one frame.
  if (fw < 1) fw = rt::toInt32(rw);
  if (fh < 1) fh = rt::toInt32(rh);
  const int32_t columns = fw >= 1 ? rt::toInt32(rw / fw) : 0, rowsCount = fh >= 1 ? rt::toInt32(rh / fh) : 0;
  const int32_t sx = spacing ? rt::toInt32(spacing->x) : 0, sy = spacing ? rt::toInt32(spacing->y) : 0;
  const int32_t bx = border ? rt::toInt32(border->x) : 0, by = border ? rt::toInt32(border->y) : 0;
  // There is a gap between frames but a border on both sides of each. A 64 x 32 region with 32 x
  // 32 frames, spacing 2 and border 1 gives 64 + 2 + 4 = 70 by 32 + 0 + 2 = 34.
  auto result = rt::New<BitmapData>(rt::toInt32(rw + double(columns - 1) * sx + 2.0 * columns * bx),
                                    rt::toInt32(rh + double(rowsCount - 1) * sy + 2.0 * rowsCount * by), true, 0);
  auto rect = rt::New<platform::Rectangle>(0, 0, fw, fh);
  auto point = rt::New<platform::Point>();
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rowsCount; ++j) {
      rect->setTo(rx + double(i) * fw, ry + double(j) * fh, fw, fh);
      // In that example the frames land at x = 1 and x = 1 + 36 = 37. copyBorderPixels computes
      // the same positions again, so the two formulas must change together.
      point->setTo(bx + double(i) * (fw + sx + 2.0 * bx), by + double(j) * (fh + sy + 2.0 * by));
      result->copyPixels(bitmap, rect, point);
    }
  }
  return copyBorderPixels(result, fw, fh, sx, sy, bx, by, columns, rowsCount);
}

// Expects the layout made by addSpacesAndBorders, with hf frames across and vf down, and fills the
// borders by repeating each frame's outermost pixels.
Bitmap GxBitmapDataUtil::copyBorderPixels(const Bitmap& bitmap, int32_t fw, int32_t fh, int32_t sx, int32_t sy,
                                          int32_t bx, int32_t by, int32_t hf, int32_t vf) {
  if (!bitmap) return bitmap;
  auto rect = rt::New<platform::Rectangle>(0, 0, 1, bitmap->get_height());
  auto point = rt::New<platform::Point>();
  auto copy = [&](double x, double y) {
    point->setTo(x, y);
    bitmap->copyPixels(bitmap, rect, point);
  };
  for (int32_t i = 0; i < hf; ++i) {
    double x = double(i) * (double(fw) + 2.0 * bx + sx) + bx;
    rect->setTo(x, 0, 1, bitmap->get_height());
    // Copies the frame's left column outward bx times. The source column lies inside the frame, so
    // it is never overwritten by its own copies.
    for (int32_t j = 0; j < bx; ++j) copy(x - j - 1, 0);
    // Moves on to the frame's last column: a 32-pixel frame at 37 ends at 68, and its border
    // starts at 69.
    x += fw - 1;
    rect->setTo(x, 0, 1, bitmap->get_height());
    for (int32_t j = 0; j < bx; ++j) copy(x + j + 1, 0);
  }
  // Rows come second and span the full width, so they pick up the side borders just written and
  // fill the corners as well.
  for (int32_t i = 0; i < vf; ++i) {
    double y = double(i) * (double(fh) + 2.0 * by + sy) + by;
    rect->setTo(0, y, bitmap->get_width(), 1);
    for (int32_t j = 0; j < by; ++j) copy(0, y - j - 1);
    y += fh - 1;
    rect->setTo(0, y, bitmap->get_width(), 1);
    for (int32_t j = 0; j < by; ++j) copy(0, y + j + 1);
  }
  return bitmap;
}

Bitmap GxBitmapDataUtil::generateRotations(const Bitmap& brush, int32_t rotations, bool antialiasing,
                                           bool autoBuffer) {
  if (!brush) return nullptr;
  bootStatics();
  // At least one rotation, which keeps the divisions by rotations and by rows away from zero.
  rotations = std::max(rotations, 1);
  int32_t max = std::max(brush->get_width(), brush->get_height());
  // A turned square needs about 1.41 times its side across the diagonal, so 1.5 leaves room for
  // any angle. Without autoBuffer, corners can reach beyond their cell.
  if (autoBuffer) max = rt::toInt32(max * 1.5);
  // The sheet is kept near square: 16 rotations give 4 x 4 cells in steps of 22.5 degrees. 10 give
  // 3 rows of 4 in steps of 36, and the two spare cells repeat the first two angles.
  const int32_t rows = rt::toInt32(std::sqrt(double(rotations)));
  const int32_t columns = rt::ceilToInt(double(rotations) / rows);
  const double step = 360.0 / rotations;
  auto result = rt::New<BitmapData>(max * columns, max * rows, true, 0);
  const int32_t halfW = rt::toInt32(brush->get_width() * 0.5), halfH = rt::toInt32(brush->get_height() * 0.5);
  const int32_t centre = rt::toInt32(max * 0.5);
  double angle = 0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      // The matrix still holds the previous cell's transform and must be reset. The order then
      // matters: the brush's centre goes to the origin, is turned there, and is moved to the
      // middle of its cell. Rotating before the first shift would swing the brush around its
      // corner.
      matrix->identity();
      matrix->translate(-halfW, -halfH);
      matrix->rotate(angle * M_PI / 180);
      matrix->translate(centre + double(column) * max, centre + double(row) * max);
      result->draw(brush, matrix, nullptr, platform::BlendMode::NORMAL, nullptr, antialiasing);
      angle += step;
    }
  }
  return result;
}

// Calls by name get their own defaults here: replaceColor does not fetch, and generateRotations
// makes 16 copies without antialiasing or extra room.
GX_DEFINE_CLASS(GxBitmapDataUtil, "gx.util.GxBitmapDataUtil") {
  c.staticField("matrix", &GxBitmapDataUtil::matrix)
      .staticMethod("merge", &GxBitmapDataUtil::merge)
      .staticMethod("mergeColorComponent", &GxBitmapDataUtil::mergeColorComponent)
      .staticMethod("compare", &GxBitmapDataUtil::compare)
      .staticMethod("getDiff", &GxBitmapDataUtil::getDiff)
      .staticMethod("getMemorySize", &GxBitmapDataUtil::getMemorySize)
      .staticMethod("replaceColor", &GxBitmapDataUtil::replaceColor, {rt::Value(), rt::Value(), rt::Value(), false})
      .staticMethod("addSpacesAndBorders", &GxBitmapDataUtil::addSpacesAndBorders)
      .staticMethod("copyBorderPixels", &GxBitmapDataUtil::copyBorderPixels)
      .staticMethod("generateRotations", &GxBitmapDataUtil::generateRotations,
                    {rt::Value(), 16, false, false});
}

}  // namespace gx
