#pragma once
// Test fixtures of the GPU layer: programs written the way the engine's
// shader and the game's wave shader write theirs, and a small bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Graphics.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/shader/RenderContent.h"
#include "platform/shader/Shader.h"

namespace gputest {

extern const char* const kEngineVertex;
std::string engineFragmentText();
// The engine fragment header (declarations and gx_texture2D) plus the wave.
std::string waveFragment();

// Keeps the system GL libraries mapped for the whole run, so the sanitizer's
// leak report names their frames (and its suppressions match) even after
// SDL has unloaded the driver.
void pinGlDriver();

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

// A sprite with a Graphics, and a stage bitmap.
class Shape : public platform::Sprite, public platform::gpu::RenderContent {
  GX_CLASS(Shape, platform::Sprite)
  rt::Ref<platform::Graphics> graphics;
  void construct() {
    Sprite::construct();
    graphics = rt::New<platform::Graphics>();
  }
  const platform::Graphics* renderGraphics() const override { return graphics.get(); }
};

class Picture : public platform::DisplayObject, public platform::gpu::RenderContent {
  GX_CLASS(Picture, platform::DisplayObject)
  rt::Ref<platform::BitmapData> bitmapData;
  void construct(const rt::Ref<platform::BitmapData>& b) { bitmapData = b; }
  platform::BitmapData* renderBitmap(bool& smoothing) const override {
    smoothing = false;
    return bitmapData.get();
  }
};

// A camera's tree on a w x h view: the view sprite at the centre rotated by
// `angle` degrees, the clipping sprite at minus half the size with the
// scroll rectangle, the canvas inside. The canvas draws a background fill,
// one engine-shader sprite (an 8 x 8 white bitmap at (10, 10), alpha 0.5)
// and a flash over everything.
struct Camera {
  rt::Ref<platform::Sprite> flashSprite, scrollRect;
  rt::Ref<Shape> canvas;
  rt::Ref<EngineShader> shader;
  rt::Ref<platform::BitmapData> white;
};
Camera buildCamera(double w, double h, double angle);
// Records the camera's frame as the engine's draw stack would.
void drawCamera(Camera& c, double w, double h);

}  // namespace gputest
