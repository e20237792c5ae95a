/*
 * Builds what the GPU tests draw with: a GL window and context, a wave shader, and a small camera
 * tree with the commands of one frame. A test makes a GlContext first and checks its gl member
 * before using GL. For the camera, buildCamera makes the sprites, shader and bitmap once, and
 * drawCamera then records a frame into the canvas from them.
 */
#include "tests/platform/gpu/Fixtures.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

#include "platform/geom/Rectangle.h"

namespace gputest {

namespace {
// Only the body of the program: bitmap and stagekit_TextureCoordv are used but not declared here,
// so the text depends on the header that waveFragment puts in front.
const char* const kWaveBody = R"(
uniform float uTime;
uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

vec2 sineWave(vec2 pt) {
  float x = 0.0;
  float y = 0.0;
  float phase = uTime * uSpeed;
  if (effectType == EFFECT_TYPE_DREAMY) {
    x = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_WAVY) {
    y = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
    x = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
    y = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_FLAG) {
    x = sin(pt.x * uFrequency + 5.0 * pt.y + phase) * uWaveAmplitude;
    y = sin(pt.y * uFrequency + 10.0 * pt.x + phase) * uWaveAmplitude;
  }
  return vec2(pt.x + x, pt.y + y);
}

void main(void) {
  gl_FragColor = texture2D(bitmap, sineWave(stagekit_TextureCoordv));
}
)";
}  // namespace


std::string waveFragment() { return std::string(gx::GxGraphicsShader::fragmentHeader()) + kWaveBody; }

// A failed step leaves the later members at their defaults, so the destructor can tell from video,
// window and gl what there is to release.
GlContext::GlContext(int size) {
  if (!std::getenv("DISPLAY")) return;
  pinGlDriver();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
  video = true;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w = SDL_CreateWindow("gpu test", 0, 0, size, size, SDL_WINDOW_OPENGL);
  window = w;
  if (w) gl = SDL_GL_CreateContext(w);
  if (gl) SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(gl));
}

// Releases in the reverse order of creation: the context, its window, then the video subsystem.
GlContext::~GlContext() {
  if (gl) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl));
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  // Closing the display makes the GL driver free its screen and join the
  // worker thread it started with the first context; left open, that
  // thread is joined only by the driver's exit handler, so it is still
  // exiting when the leak checker stops every thread to scan them, and the
  // checker's walk over that thread's storage can die. The driver itself
  // stays loaded (pinGlDriver), so leak reports inside it keep their names.
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL is shut down as a whole only when no subsystem is still in use, so another user of SDL in
  // the process keeps running.
  if (video && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The dlopen results are ignored on purpose of the loop: a library that is absent is passed over.
// RTLD_NODELETE keeps a loaded one mapped even after its last handle is closed.
void pinGlDriver() {
  for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}

// The source is assigned first so that it is in place when the base construct runs.
void WaveShader::construct() {
  glFragmentSource = waveFragment();
  gx::GxGraphicsShader::construct();
}

GX_DEFINE_CLASS(Shape, "gputest.Shape") {}
GX_DEFINE_CLASS(Picture, "gputest.Picture") {}

Camera buildCamera(double w, double h, double angle) {
  Camera c;
  c.flashSprite = rt::New<platform::Sprite>();
  c.scrollRect = rt::New<platform::Sprite>();
  c.canvas = rt::New<Shape>();
  // The two offsets cancel at angle 0: for a 128 x 128 view, 64 - 64 puts the canvas origin at (0,
  // 0). At other angles the view turns about its centre.
  c.flashSprite->x = w / 2, c.flashSprite->y = h / 2;
  c.flashSprite->rotation = angle;
  c.scrollRect->x = -w / 2, c.scrollRect->y = -h / 2;
  c.scrollRect->scrollRect = rt::New<platform::Rectangle>(0, 0, w, h);
  c.flashSprite->addChild(c.scrollRect);
  c.scrollRect->addChild(c.canvas);
  c.shader = rt::New<EngineShader>();
  // -1 has all 32 bits set, which is opaque white.
  c.white = rt::New<platform::BitmapData>(8, 8, true, -1);
  return c;
}

void drawCamera(Camera& c, double w, double h) {
  platform::Graphics& g = *c.canvas->graphics;
  // Without this, a second call would add its commands to those of the previous frame.
  g.clear();
  g.beginFill(0x0000FF, 1);  // background, one pixel beyond the view
  g.drawRect(-1, -1, w + 2, h + 2);
  g.endFill();
  auto* s = c.shader.get();
  s->input("bitmap")->input = c.white;
  auto alphas = rt::New<platform::FloatVector>();
  // One value for each corner of the single quad.
  alphas->data.assign(4, 0.5);
  s->param("alpha")->value = alphas;
  s->param("hasTransform")->value = rt::newArray({true});
  s->param("hasColorTransform")->value = rt::newArray({false});
  auto rects = rt::New<platform::FloatVector>();
  rects->data = {0, 0, 8, 8};
  auto transforms = rt::New<platform::FloatVector>();
  // An unscaled, unrotated matrix whose last two numbers place the quad at (10, 10).
  transforms->data = {1, 0, 0, 1, 10, 10};
  g.overrideBlendMode(platform::BlendMode::NORMAL);
  g.beginShaderFill(c.shader);
  g.drawQuads(rects, nullptr, transforms);
  g.beginFill(0xFFFFFF, 0.25);  // flash
  g.drawRect(-1, -1, w + 2, h + 2);
  g.endFill();
}
GX_DEFINE_CLASS(WaveShader, "gputest.WaveShader") { c.constructor<>(); }

}  // namespace gputest
