#pragma once
// What the renderer needs of a bitmap to texture from it.
#include <cstdint>
#include <vector>

#include "runtime/Object.h"

namespace platform::gpu {

struct TextureView {
  uint64_t key = 0;                 // unique per bitmap for the run
  const uint32_t* pixels = nullptr; // 0xAARRGGBB, straight alpha, row-major
  int32_t width = 0, height = 0;
  uint64_t version = 0;             // moves on every pixel change
  bool disposed = false;
};

// Implemented by the kit's bitmaps.
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  virtual TextureView textureView() const = 0;
};

// The view of an input object; false when it is not a bitmap.
bool viewTexture(rt::Object* o, TextureView& out);

// Bitmaps call this when they are freed, from any thread: the renderer drops
// the texture at its next frame.
void textureSourceFreed(uint64_t key);
// The renderer takes the keys freed since the last call.
void takeFreedTextures(std::vector<uint64_t>& out);
// A fresh key for a new bitmap.
uint64_t newTextureKey();

}  // namespace platform::gpu
