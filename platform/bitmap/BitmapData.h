#pragma once
// The display kit's bitmap: one uint32_t per pixel, 0xAARRGGBB with straight
// alpha, row-major. A non-transparent bitmap keeps alpha 255 on every pixel.
//
// Safe everywhere: operations clip to both bitmaps; NaN, negative or zero
// sizes are empty; fractional rectangles and points truncate toward zero;
// reads outside give 0 and writes outside do nothing. After dispose the size
// stays, reads give 0, and writes and draws do nothing.
//
// Every pixel change bumps a 64-bit version, by which the GPU side knows when
// to upload again. A bitmap may be made on any thread and never touches GL; it
// serves one thread at a time.
//
// A bitmap decoded from PNG bytes keeps those bytes, and its decoded copy in
// the form a texture upload takes (RGBA premultiplied, PngReader.h): the
// upload hands that very buffer to the GPU, and the bitmap lets it go after
// (a stage's images would otherwise be held two or three times, and under a
// software GL every copy is process memory). The first access to its pixels
// decodes the same bytes again, into the bitmap's own form, and from then on
// the pixels stay. A bitmap made with
// a fill colour keeps only the colour until its pixels are first needed (an
// access or an upload), so one never drawn or read holds none; once made they
// stay (letting a drawn fill go after its upload fragments the heap for less
// than it saves).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap/ByteArray.h"
#include "platform/bitmap/IBitmapDrawable.h"
#include "platform/bitmap/Image.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/shader/TextureSource.h"

namespace platform {

class BitmapData : public rt::Object, public IBitmapDrawable, public gpu::TextureSource {
  GX_CLASS(BitmapData, rt::Object)
 public:
  static constexpr int32_t kMaxSide = 16384;

  // Sizes of 0 or less give a bitmap without pixels; a side over 16 384
  // raises the display kit's error "Invalid BitmapData.".
  void construct(int32_t width, int32_t height, bool transparent = true, int32_t fillColor = -1);

  int32_t get_width() const { return width_; }
  int32_t get_height() const { return height_; }
  bool get_transparent() const { return transparent_; }
  // (0, 0, width, height); the same object on every read.
  rt::Ref<Rectangle> get_rect();
  uint64_t version() const { return version_; }
  bool disposed() const { return disposed_; }

  int32_t getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0xFFFFFF; }
  int32_t getPixel32(int32_t x, int32_t y) const;
  // Sets the colour and keeps the pixel's alpha.
  void setPixel(int32_t x, int32_t y, int32_t rgb);
  void setPixel32(int32_t x, int32_t y, int32_t argb);
  // Alpha, red, green, blue bytes per pixel of the rectangle clipped to the
  // bitmap, row by row.
  rt::Ref<ByteArray> getPixels(const rt::Ref<Rectangle>& rect) const;

  void fillRect(const rt::Ref<Rectangle>& rect, int32_t color);
  // mergeAlpha off replaces all four channels; on composites source-over. An
  // overlapping copy within one bitmap acts as if the source were copied
  // first. The alpha bitmap arguments are accepted and not used.
  void copyPixels(const rt::Ref<BitmapData>& source, const rt::Ref<Rectangle>& sourceRect,
                  const rt::Ref<Point>& destPoint, const rt::Ref<BitmapData>& alphaBitmapData = nullptr,
                  const rt::Ref<Point>& alphaPoint = nullptr, bool mergeAlpha = false);
  // Replaces one channel (BitmapDataChannel flags) with one of the source's.
  void copyChannel(const rt::Ref<BitmapData>& source, const rt::Ref<Rectangle>& sourceRect,
                   const rt::Ref<Point>& destPoint, int32_t sourceChannel, int32_t destChannel);
  void colorTransform(const rt::Ref<Rectangle>& rect, const rt::Ref<ColorTransform>& transform);
  // Draws any drawable through matrix (null: identity), sampled at
  // destination pixel centres, optionally clipped to clipRect (destination
  // pixels). Nothing is cleared first.
  void draw(const rt::Ref<IBitmapDrawable>& source, const rt::Ref<Matrix>& matrix = nullptr,
            const rt::Ref<ColorTransform>& colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
            const rt::Ref<Rectangle>& clipRect = nullptr, bool smoothing = false);
  rt::Ref<BitmapData> clone() const;
  // Frees the pixels; safe twice.
  void dispose();
  void lock() {}
  void unlock() {}
  // Takes over an image's size and pixels (a subclass's constructor decodes
  // an embedded image this way).
  void fromImage(const rt::Ref<Image>& image);
  // A bitmap from PNG bytes or a PNG file; null when it does not decode.
  static rt::Ref<BitmapData> fromBytes(const rt::Ref<ByteArray>& bytes);
  static rt::Ref<BitmapData> fromFile(const std::string& path);
  // As fromBytes; a refusal puts its reason in *error. The bytes are kept
  // (moved in by the second form).
  static rt::Ref<BitmapData> decode(std::span<const uint8_t> bytes, std::string* error);
  static rt::Ref<BitmapData> decode(std::vector<uint8_t>&& bytes, std::string* error);

  // Direct pixel access for the platform layer. Rows are width() apart;
  // empty after dispose. Writers call touch() after changing pixels. Each
  // counts as an access (the pixels are kept from then on).
  const uint32_t* pixels() const { return access().data(); }
  uint32_t* mutablePixels() { return access().data(); }
  void touch() { ++version_; }
  bool hasPixels() const { return !access().empty(); }
  PixelRect bounds() const { return PixelRect{0, 0, width_, height_}; }
  // Opaque bitmaps store alpha 255.
  uint32_t stored(uint32_t argb) const { return transparent_ ? argb : argb | 0xFF000000u; }

  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;
  // For the GPU side: pixels, size, version and whether disposed or let go
  // (pixels null: uploadView() gives them, in the upload form when the
  // bitmap was decoded). None of the three counts as an access.
  gpu::TextureView textureView() const override {
    return {pixels_.empty() ? nullptr : pixels_.data(), width_, height_, version_, disposed_, released_};
  }
  gpu::TextureView uploadView() override;
  size_t uploaded() override { return releasePixels(); }

  // Lets the decoded pixels go (either form) when they can be decoded again
  // and nothing has accessed them; gives the bytes freed.
  size_t releasePixels();
  // Whether no decoded copy is held now, in either form (tests, diagnostics).
  bool released() const { return released_ && upload_.empty(); }
  // The bytes of the decoded copies held now (the bitmap's own pixels and the
  // upload form; tests, diagnostics).
  size_t heldPixelBytes() const { return pixels_.capacity() * sizeof(uint32_t) + upload_.capacity(); }

 private:
  void adopt(int32_t w, int32_t h, std::vector<uint32_t> px);
  // The pixels for an access: decoded again if they were let go, and kept
  // from then on.
  std::vector<uint32_t>& access() const;
  // Makes the pixels again after a release: the fill, or a decode of the
  // kept bytes.
  void restorePixels() const;
  // Decodes the kept bytes into the upload form; false when they do not
  // decode again.
  bool decodeUploadForm(std::string* error = nullptr);
  // A transparent bitmap taking over a decoded image's pixels; null for null.
  static rt::Ref<BitmapData> adoptImage(const rt::Ref<Image>& img);

  // Mutable: an access through a const reader may decode them again.
  mutable std::vector<uint32_t> pixels_;
  // The PNG bytes the pixels were decoded from, while the pixels are exactly
  // what they decode to and nothing has accessed them.
  mutable std::shared_ptr<const std::vector<uint8_t>> encoded_;
  // The colour of every pixel, while the pixels are exactly the fill the
  // bitmap was made with and nothing has accessed them.
  mutable std::optional<uint32_t> fill_;
  // The decoded copy in the upload form (RGBA premultiplied), until an upload
  // takes it or an access decodes the bitmap's own pixels.
  mutable std::vector<uint8_t> upload_;
  bool uploadOpaque_ = false;
  mutable bool released_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  uint64_t version_ = 0;
  rt::Ref<Rectangle> rect_;
};

}  // namespace platform
