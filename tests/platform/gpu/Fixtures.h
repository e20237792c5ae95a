#pragma once
// Test fixtures of the GPU layer: programs written the way the engine's
// shader and the game's wave shader write theirs, and a small bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Shader.h"
#include "platform/gpu/TextureSource.h"

namespace gputest {

extern const char* const kEngineVertex;
std::string engineFragmentText();
// The engine fragment header (declarations and gx_texture2D) plus the wave.
std::string waveFragment();

// Built like the engine's shader: sources unless a subclass set them, the
// kit constructor, marked generated, initialised.
class EngineShader : public platform::GraphicsShader {
  GX_CLASS(EngineShader, platform::GraphicsShader)
  void construct();
};

class WaveShader : public EngineShader {
  GX_CLASS(WaveShader, EngineShader)
  void construct();
};

// A straight-alpha ARGB bitmap that frees its texture when it goes.
class TestBitmap : public rt::Object, public platform::gpu::TextureSource {
 public:
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  uint64_t version = 1;
  bool disposed = false;
  uint64_t key = platform::gpu::newTextureKey();

  void construct(int32_t w, int32_t h, uint32_t fill) {
    width = w, height = h;
    pixels.assign(size_t(w) * size_t(h), fill);
  }
  ~TestBitmap() override { platform::gpu::textureSourceFreed(key); }
  void setPixel32(int32_t x, int32_t y, uint32_t c) {
    pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    ++version;
  }
  platform::gpu::TextureView textureView() const override {
    return {key, pixels.data(), width, height, version, disposed};
  }
};

}  // namespace gputest
