#pragma once
// Test fixtures of the GPU layer: programs written the way the engine's
// shader and the game's wave shader write theirs, and a small bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GxGraphicsShader.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/shader/RenderContent.h"
#include "platform/shader/Shader.h"

namespace gputest {

// The engine fragment header (declarations and gx_texture2D) plus the wave.
std::string waveFragment();

// Keeps the system GL libraries mapped for the whole run, so the sanitizer's
// leak report names their frames (and its suppressions match) even after
// SDL has unloaded the driver.
void pinGlDriver();

// A test's own size x size window with a GL 3.3 core context (stencil and
// depth buffers), current once made; gl stays null without a display.
struct GlContext {
  void* window = nullptr;  // SDL_Window
  void* gl = nullptr;      // SDL_GLContext
  bool video = false;      // this context's share of SDL's video
  explicit GlContext(int size = 128);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
};

using EngineShader = gx::GxGraphicsShader;

// A game shader the way the wave shader is written: the engine fragment
// header, its own main, the engine vertex program.
class WaveShader : public gx::GxGraphicsShader {
  GX_CLASS(WaveShader, gx::GxGraphicsShader)
 public:
  void construct();
};

// The kit's sprite with its Graphics at hand, and a stage bitmap.
class Shape : public platform::Sprite {
  GX_CLASS(Shape, platform::Sprite)
 public:
  rt::Ref<platform::Graphics> graphics;
  void construct() {
    Sprite::construct();
    graphics = get_graphics();
  }
};

class Picture : public platform::Bitmap {
  GX_CLASS(Picture, platform::Bitmap)
 public:
  void construct(const rt::Ref<platform::BitmapData>& b) { Bitmap::construct(b); }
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
