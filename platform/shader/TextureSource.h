#pragma once
// What GPU drawing needs of a bitmap to texture from it (the kit's
// BitmapData implements it).
#include <cstddef>
#include <cstdint>

#include "runtime/Object.h"

namespace platform::gpu {

struct TextureView {
  const uint32_t* pixels = nullptr;  // 0xAARRGGBB, straight alpha, row-major
  int32_t width = 0, height = 0;
  uint64_t version = 0;  // moves on every pixel change
  bool disposed = false;
  // The pixels were let go after an upload (pixels is null); uploadView()
  // gives them again.
  bool released = false;
  // From uploadView() only: the pixels already in the upload's form, R, G, B,
  // A bytes premultiplied by alpha (pixels is null then), and whether every
  // alpha is 255.
  const uint8_t* premultiplied = nullptr;
  bool opaque = false;
};

class TextureSource {
 public:
  virtual ~TextureSource() = default;
  virtual TextureView textureView() const = 0;
  // The view for an upload: a source that let its pixels go takes them back
  // (a decoded source in the upload's form).
  virtual TextureView uploadView() { return textureView(); }
  // Told after the current version was uploaded: a source may let its pixels
  // go then. Gives the bytes it freed.
  virtual size_t uploaded() { return 0; }
};

// The source and view of an input object; null when it is not a bitmap.
inline TextureSource* viewTexture(rt::Object* o, TextureView& out) {
  auto* s = dynamic_cast<TextureSource*>(o);
  if (s) out = s->textureView();
  return s;
}

}  // namespace platform::gpu
