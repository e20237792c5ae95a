/*
 * Keeps a bitmap in the cheapest form that will do and edits its pixels on the CPU. A new bitmap
 * is only a fill colour, a decoded one is its PNG bytes plus an upload form, and the 32-bit pixels
 * are made when something first reads or writes them. The pixel methods call access() first, which
 * makes those pixels and drops the other forms, then clip to the bounds and use pixels_ directly.
 * Uploads go through uploadView() instead, so a picture that is only shown can still give its
 * memory back through releasePixels(). After dispose() access() yields an empty vector, which the
 * pixel methods take as nothing to do.
 */
#include "platform/bitmap/BitmapData.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/PixelDraw.h"
#include "platform/bitmap/PixelMath.h"
#include "platform/bitmap/PngReader.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// A copy between two bitmaps after clipping to both.
struct CopyArea {
  int32_t sx, sy, dx, dy, w, h;
};

// Clips the source rectangle to the source, moving the destination with it,
// then the destination to the target, moving the source with it.
bool clipCopy(const PixelRect& src, const PixelRect& dst, PixelRect r, int32_t dx, int32_t dy, CopyArea& out) {
  if (r.empty()) return false;
  // The order within each line matters: dx and the width take r.x before it is zeroed. With r.x =
  // -3, a width of 10 and dx = 5, the copy becomes x = 0, width 7, dx = 8, so each remaining pixel
  // still lands where it would have.
  if (r.x < 0) dx -= r.x, r.w += r.x, r.x = 0;
  if (r.y < 0) dy -= r.y, r.h += r.y, r.y = 0;
  r.w = std::min(r.w, src.w - r.x);
  r.h = std::min(r.h, src.h - r.y);
  // The same the other way round: dx = -4 skips the first four source columns and narrows the copy
  // by four, so the source limit set above still holds.
  if (dx < 0) r.x -= dx, r.w += dx, dx = 0;
  if (dy < 0) r.y -= dy, r.h += dy, dy = 0;
  r.w = std::min(r.w, dst.w - dx);
  r.h = std::min(r.h, dst.h - dy);
  if (r.w <= 0 || r.h <= 0) return false;
  out = CopyArea{r.x, r.y, dx, dy, r.w, r.h};
  return true;
}

// Whether source and destination share a pixel, taking both as half-open: a 4-wide copy from x 0
// to x 4 only touches, and does not overlap.
bool overlaps(const CopyArea& a) {
  return a.sx < a.dx + a.w && a.dx < a.sx + a.w && a.sy < a.dy + a.h && a.dy < a.sy + a.h;
}

// The bit position of a single channel flag, or -1.
int channelShift(int32_t channel) {
  // Exactly one flag is accepted; a combination of flags gives -1 as an unknown value does, and
  // copyChannel then does nothing.
  switch (channel) {
    case BitmapDataChannel::RED: return 16;
    case BitmapDataChannel::GREEN: return 8;
    case BitmapDataChannel::BLUE: return 0;
    case BitmapDataChannel::ALPHA: return 24;
    default: return -1;
  }
}

}  // namespace

void BitmapData::construct(int32_t width, int32_t height, bool transparent, int32_t fillColor) {
  Object::construct();
  if (width > kMaxSide || height > kMaxSide) throw rt::KitError("Invalid BitmapData.");
  transparent_ = transparent;
  int32_t w = std::max(width, 0), h = std::max(height, 0);
  // One side of zero or less makes the whole bitmap 0 by 0, so a positive width below also means a
  // positive height.
  if (w == 0 || h == 0) w = h = 0;
  adopt(w, h, {});
  // The fill is kept instead of the pixels it would make: a bitmap made and
  // never drawn or read (a dialogue's backdrops in a song without dialogue)
  // holds no pixels.
  if (w > 0) {
    // This has to follow adopt(), which clears both fill_ and released_.
    fill_ = stored(uint32_t(fillColor));
    released_ = true;
  }
}

// Replaces size and pixels together and forgets every other form, which also brings a disposed
// bitmap back to life. Callers that want encoded_, fill_ or released_ set do so afterwards.
void BitmapData::adopt(int32_t w, int32_t h, std::vector<uint32_t> px) {
  width_ = w;
  height_ = h;
  pixels_ = std::move(px);
  encoded_.reset();
  fill_.reset();
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<uint8_t>().swap(upload_);
  released_ = false;
  disposed_ = false;
  // The Rectangle handed out by get_rect() is updated in place, so a caller still holding it sees
  // the new size.
  if (rect_) rect_->setTo(0, 0, w, h);
  ++version_;
}

std::vector<uint32_t>& BitmapData::access() const {
  // Restoring comes before the resets because it builds the pixels from fill_ or encoded_. Those
  // are dropped even for a plain read, since the caller may write through the reference and leave
  // them out of date; from then on releasePixels() frees nothing for this bitmap.
  if (released_) restorePixels();
  encoded_.reset();
  fill_.reset();
  // From now on the pixels are the bitmap's own; an upload converts them.
  if (!upload_.empty()) std::vector<uint8_t>().swap(upload_);
  return pixels_;
}

// Leaves fill_ and encoded_ in place. access() drops them itself, while uploadView() does not, so
// pixels it had to make from encoded bytes can be released again.
void BitmapData::restorePixels() const {
  const size_t count = size_t(width_) * size_t(height_);
  released_ = false;
  if (fill_) {
    pixels_.assign(count, *fill_);
    return;
  }
  std::string why;
  rt::Ref<Image> img = encoded_ ? Image::decode(encoded_->data(), encoded_->size(), &why) : nullptr;
  // The bytes decoded once already; should a second decode fail all the
  // same (memory), the bitmap keeps its size and reads transparent.
  if (img && img->pixels.size() == count) pixels_ = std::move(img->pixels);
  else pixels_.assign(count, 0);
}

size_t BitmapData::releasePixels() {
  // Only a bitmap that still has its encoded bytes can rebuild what is freed here. The result is
  // the bytes given back, counted by capacity: a 256 by 256 upload form is at least 262144, and a
  // second call in a row returns 0.
  if (!encoded_ || disposed_) return 0;
  size_t bytes = upload_.capacity();
  std::vector<uint8_t>().swap(upload_);
  if (!released_ && !pixels_.empty()) {
    bytes += pixels_.capacity() * sizeof(uint32_t);
    std::vector<uint32_t>().swap(pixels_);
    released_ = true;
  }
  return bytes;
}

bool BitmapData::decodeUploadForm(std::string* error) {
  png::Header header;
  if (!encoded_ || !png::readHeader(encoded_->data(), encoded_->size(), header, error)) return false;
  if (header.width != width_ || header.height != height_) return false;
  upload_.resize(size_t(width_) * size_t(height_) * 4);
  if (png::decode(encoded_->data(), encoded_->size(), header, png::Form::Premultiplied, upload_.data(),
                  &uploadOpaque_, error))
    return true;
  // A failed decode may have filled part of the buffer, and uploadView() takes a non-empty upload_
  // as ready to use.
  std::vector<uint8_t>().swap(upload_);
  return false;
}

// The view points into upload_ when there is one, so it holds only until access(),
// releasePixels(), adopt() or dispose() frees that buffer.
gpu::TextureView BitmapData::uploadView() {
  // A decoded bitmap gives its upload form (decoded again once it went);
  // should that fail all the same, or for a fill, the pixels are made.
  if (released_ && upload_.empty() && (fill_ || !decodeUploadForm())) restorePixels();
  gpu::TextureView view = textureView();
  if (!upload_.empty()) {
    view.premultiplied = upload_.data();
    view.opaque = uploadOpaque_;
  }
  return view;
}

rt::Ref<Rectangle> BitmapData::get_rect() {
  if (!rect_) rect_ = rt::New<Rectangle>(0, 0, width_, height_);
  return rect_;
}

int32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
  // access() has to run before pixels_ is indexed, because a released bitmap's vector is empty
  // until then. Rows follow one another without padding: in a bitmap 10 wide, (3, 2) is index 23.
  if (access().empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return int32_t(pixels_[size_t(y) * size_t(width_) + size_t(x)]);
}

void BitmapData::setPixel32(int32_t x, int32_t y, int32_t argb) {
  if (access().empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = stored(uint32_t(argb));
  ++version_;
}

void BitmapData::setPixel(int32_t x, int32_t y, int32_t rgb) {
  if (access().empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
  // The pixel keeps its alpha and the top byte of rgb is ignored: 0x80112233 set to 0xFF445566
  // becomes 0x80445566.
  p = (p & pixel::kAlphaMask) | (uint32_t(rgb) & 0xFFFFFFu);
  ++version_;
}

rt::Ref<ByteArray> BitmapData::getPixels(const rt::Ref<Rectangle>& rect) const {
  auto out = rt::New<ByteArray>();
  // Pixels outside the bitmap are left out, not padded with zeros, so the result can be shorter
  // than the rectangle asked for.
  PixelRect r = toPixelRect(rect.get()).intersect(bounds());
  if (access().empty() || r.empty()) return out;
  out->bytes.reserve(size_t(r.w) * size_t(r.h) * 4);
  for (int32_t y = r.y; y < r.bottom(); ++y) {
    const uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
    for (int32_t x = r.x; x < r.right(); ++x) {
      uint32_t p = row[x];
      // Written alpha first whatever the machine's byte order: 0xFF102030 gives FF, 10, 20, 30.
      out->bytes.insert(out->bytes.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  }
  return out;
}

void BitmapData::fillRect(const rt::Ref<Rectangle>& rect, int32_t color) {
  PixelRect r = toPixelRect(rect.get()).intersect(bounds());
  if (access().empty() || r.empty()) return;
  uint32_t c = stored(uint32_t(color));
  for (int32_t y = r.y; y < r.bottom(); ++y) {
    uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
    std::fill(row + r.x, row + r.right(), c);
  }
  ++version_;
}

void BitmapData::copyPixels(const rt::Ref<BitmapData>& source, const rt::Ref<Rectangle>& sourceRect,
                            const rt::Ref<Point>& destPoint, const rt::Ref<BitmapData>&, const rt::Ref<Point>&,
                            bool mergeAlpha) {
  int32_t dx, dy;
  CopyArea a;
  // The order of these tests matters: both access() calls make the pixels used directly below, and
  // toPixelPoint sets the dx and dy that clipCopy reads.
  if (!source || source->access().empty() || access().empty() || !toPixelPoint(destPoint.get(), dx, dy) ||
      !clipCopy(source->bounds(), bounds(), toPixelRect(sourceRect.get()), dx, dy, a))
    return;
  const size_t sw = size_t(source->width_), dw = size_t(width_);
  const uint32_t forced = transparent_ ? 0 : pixel::kAlphaMask;
  const bool self = source.get() == this;
  if (!mergeAlpha) {
    // Rows move with memmove; within one bitmap they go in the order that
    // never reads a row already overwritten.
    bool upward = self && a.dy > a.sy;
    // Moving three rows down by one within a bitmap takes rows 2, 1, 0, so row 2 is read before
    // row 1 is written over it. Rows copied onto themselves sideways are left to memmove.
    for (int32_t i = 0; i < a.h; ++i) {
      int32_t j = upward ? a.h - 1 - i : i;
      const uint32_t* s = source->pixels_.data() + size_t(a.sy + j) * sw + size_t(a.sx);
      uint32_t* d = pixels_.data() + size_t(a.dy + j) * dw + size_t(a.dx);
      std::memmove(d, s, size_t(a.w) * sizeof(uint32_t));
      if (forced)
        for (int32_t k = 0; k < a.w; ++k) d[k] |= forced;
    }
  } else {
    std::vector<uint32_t> copy;
    const uint32_t* base = source->pixels_.data();
    size_t stride = sw;
    if (self && overlaps(a)) {
      copy.resize(size_t(a.w) * size_t(a.h));
      for (int32_t j = 0; j < a.h; ++j)
        std::memcpy(copy.data() + size_t(j) * size_t(a.w), base + size_t(a.sy + j) * sw + size_t(a.sx),
                    size_t(a.w) * sizeof(uint32_t));
      // The copy holds only the clipped area, so its stride is the area's width and its origin is
      // 0, 0.
      base = copy.data(), stride = size_t(a.w), a.sx = 0, a.sy = 0;
    }
    for (int32_t j = 0; j < a.h; ++j) {
      const uint32_t* s = base + size_t(a.sy + j) * stride + size_t(a.sx);
      uint32_t* d = pixels_.data() + size_t(a.dy + j) * dw + size_t(a.dx);
      for (int32_t k = 0; k < a.w; ++k) d[k] = pixel::sourceOver(s[k], d[k]) | forced;
    }
  }
  ++version_;
}

void BitmapData::copyChannel(const rt::Ref<BitmapData>& source, const rt::Ref<Rectangle>& sourceRect,
                             const rt::Ref<Point>& destPoint, int32_t sourceChannel, int32_t destChannel) {
  int32_t dx, dy;
  CopyArea a;
  int from = channelShift(sourceChannel), to = channelShift(destChannel);
  // An opaque bitmap's alpha is never written. Returning before access() also leaves both bitmaps
  // in whatever form they were.
  if (from < 0 || to < 0 || (to == 24 && !transparent_)) return;
  if (!source || source->access().empty() || access().empty() || !toPixelPoint(destPoint.get(), dx, dy) ||
      !clipCopy(source->bounds(), bounds(), toPixelRect(sourceRect.get()), dx, dy, a))
    return;
  // Reading a copy keeps an overlapping copy within one bitmap exact.
  std::vector<uint32_t> copy;
  const std::vector<uint32_t>& src = source.get() == this ? (copy = pixels_) : source->pixels_;
  const size_t sw = size_t(source->width_), dw = size_t(width_);
  const uint32_t keep = ~(0xFFu << to);
  for (int32_t j = 0; j < a.h; ++j) {
    const uint32_t* s = src.data() + size_t(a.sy + j) * sw + size_t(a.sx);
    uint32_t* d = pixels_.data() + size_t(a.dy + j) * dw + size_t(a.dx);
    // The shift binds tighter than the mask. Red into blue, with from 16 and to 0: source
    // 0xFF804020 over 0xFF111111 gives 0xFF111180.
    for (int32_t k = 0; k < a.w; ++k) d[k] = (d[k] & keep) | ((s[k] >> from & 0xFFu) << to);
  }
  ++version_;
}

void BitmapData::colorTransform(const rt::Ref<Rectangle>& rect, const rt::Ref<ColorTransform>& transform) {
  PixelRect r = toPixelRect(rect.get()).intersect(bounds());
  if (!transform || access().empty() || r.empty()) return;
  // The table is built once for the call and then applied to each pixel of the clipped area.
  pixel::ColorLut lut(*transform);
  const uint32_t forced = transparent_ ? 0 : pixel::kAlphaMask;
  for (int32_t y = r.y; y < r.bottom(); ++y) {
    uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
    for (int32_t x = r.x; x < r.right(); ++x) row[x] = lut.apply(row[x]) | forced;
  }
  ++version_;
}

void BitmapData::draw(const rt::Ref<IBitmapDrawable>& source, const rt::Ref<Matrix>& matrix,
                      const rt::Ref<ColorTransform>& ct, BlendMode blendMode, const rt::Ref<Rectangle>& clipRect,
                      bool smoothing) {
  if (!source || access().empty()) return;
  // No clip rectangle means the whole bitmap. The source does the drawing through its own
  // drawInto, with this bitmap as the target.
  PixelRect clip = clipRect ? toPixelRect(clipRect.get()).intersect(bounds()) : bounds();
  if (clip.empty()) return;
  source->drawInto(*this, Affine::of(matrix.get()), ct.get(), blendMode, clip, smoothing);
}

void BitmapData::drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* ct, BlendMode blendMode,
                          const PixelRect& clip, bool smoothing) {
  if (access().empty()) return;
  if (&target == this) {
    // Sampling must see the pixels as they were before the draw.
    std::vector<uint32_t> copy = pixels_;
    drawPixels(target, copy.data(), width_, height_, matrix, ct, blendMode, clip, smoothing);
    return;
  }
  drawPixels(target, pixels_.data(), width_, height_, matrix, ct, blendMode, clip, smoothing);
}

rt::Ref<BitmapData> BitmapData::clone() const {
  auto c = rt::New<BitmapData>(0, 0, transparent_);
  // access() gives a reference and adopt() takes a value, so the pixels are copied here and the
  // two bitmaps share none.
  c->adopt(width_, height_, access());
  // Set after adopt(), which would otherwise leave the clone of a disposed bitmap marked as live.
  c->disposed_ = disposed_;
  return c;
}

void BitmapData::dispose() {
  if (disposed_) return;
  std::vector<uint32_t>().swap(pixels_);
  std::vector<uint8_t>().swap(upload_);
  encoded_.reset();
  fill_.reset();
  // With released_ left true, the next access() would build pixels again for a disposed bitmap.
  // The width and height stay as they were.
  released_ = false;
  disposed_ = true;
  ++version_;
}

void BitmapData::fromImage(const rt::Ref<Image>& image) {
  // An image whose pixel count does not match its size is ignored, and the bitmap keeps what it
  // had.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->pixels.size() != size_t(image->width) * size_t(image->height))
    return;
  std::vector<uint32_t> px = image->pixels;
  if (!transparent_)
    for (uint32_t& p : px) p |= pixel::kAlphaMask;
  adopt(image->width, image->height, std::move(px));
}

rt::Ref<BitmapData> BitmapData::adoptImage(const rt::Ref<Image>& img) {
  if (!img) return nullptr;
  auto b = rt::New<BitmapData>(0, 0, true);
  // The pixels are moved out, not copied, so the Image must not be used for them afterwards.
  b->adopt(img->width, img->height, std::move(img->pixels));
  return b;
}

rt::Ref<BitmapData> BitmapData::fromBytes(const rt::Ref<ByteArray>& bytes) {
  return bytes ? decode(std::span<const uint8_t>(bytes->bytes), nullptr) : nullptr;
}

// This route keeps no encoded bytes, so releasePixels() cannot free such a bitmap.
rt::Ref<BitmapData> BitmapData::fromFile(const std::string& path) { return adoptImage(Image::fromFile(path)); }

rt::Ref<BitmapData> BitmapData::decode(std::span<const uint8_t> bytes, std::string* error) {
  // Copied because the bitmap keeps the bytes for later decodes, while a span belongs to its
  // caller.
  return decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

// Decoded straight into the upload form: the one copy of the pixels until
// something reads them.
rt::Ref<BitmapData> BitmapData::decode(std::vector<uint8_t>&& bytes, std::string* error) {
  png::Header header;
  if (!png::readHeader(bytes.data(), bytes.size(), header, error)) return nullptr;
  auto b = rt::New<BitmapData>(0, 0, true);
  // adopt() comes first since it clears encoded_ and released_, and decodeUploadForm() needs both
  // the size and the bytes in place. The header is read before the bytes are moved away.
  b->adopt(header.width, header.height, {});
  b->encoded_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  b->released_ = true;
  if (!b->decodeUploadForm(error)) return nullptr;
  return b;
}

// Binds the methods to the names scripts of the runtime see. Defaults stand at their parameter's
// position: mergeAlpha is false, and a bitmap is transparent with fill -1, which is 0xFFFFFFFF,
// opaque white.
GX_DEFINE_CLASS(BitmapData, "stagekit.display.BitmapData") {
  c.implements<IBitmapDrawable>()
      .property("width", &BitmapData::get_width)
      .property("height", &BitmapData::get_height)
      .property("transparent", &BitmapData::get_transparent)
      .property("rect", &BitmapData::get_rect)
      .method("getPixel", &BitmapData::getPixel)
      .method("getPixel32", &BitmapData::getPixel32)
      .method("setPixel", &BitmapData::setPixel)
      .method("setPixel32", &BitmapData::setPixel32)
      .method("getPixels", &BitmapData::getPixels)
      .method("fillRect", &BitmapData::fillRect)
      .method("copyPixels", &BitmapData::copyPixels, {rt::Value(), rt::Value(), rt::Value(), rt::Value(), rt::Value(), false})
      .method("copyChannel", &BitmapData::copyChannel)
      .method("colorTransform", &BitmapData::colorTransform)
      .method("draw", &BitmapData::draw)
      .method("clone", &BitmapData::clone)
      .method("dispose", &BitmapData::dispose)
      .method("lock", &BitmapData::lock)
      .method("unlock", &BitmapData::unlock)
      .method("__fromImage", &BitmapData::fromImage)
      .staticMethod("fromBytes", &BitmapData::fromBytes)
      .staticMethod("fromFile", &BitmapData::fromFile)
      .constructor<int32_t, int32_t, bool, int32_t>({rt::Value(), rt::Value(), true, -1});
}

}  // namespace platform
