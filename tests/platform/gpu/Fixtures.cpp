#include "tests/platform/gpu/Fixtures.h"

#include <dlfcn.h>

#include "platform/geom/Rectangle.h"

namespace gputest {

const char* const kEngineVertex = R"(attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
  stagekit_Alphav = stagekit_Alpha;
  stagekit_TextureCoordv = stagekit_TextureCoord;
  if (stagekit_HasColorTransform) {
    stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
    stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
  }
  gl_Position = stagekit_Matrix * stagekit_Position;

  stagekit_Alphav = stagekit_Alpha * alpha;
  if (hasColorTransform) {
    stagekit_ColorOffsetv = colorOffset / 255.0;
    stagekit_ColorMultiplierv = colorMultiplier;
  }
}
)";

namespace {
const char* const kEngineFragmentHeader = R"(varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;

// Samples with the sprite's alpha and colour transform (colours premultiplied).
vec4 gx_texture2D(sampler2D bitmap, vec2 coord) {
  vec4 color = texture2D(bitmap, coord);
  if (!hasTransform) return color;
  if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
  if (!hasColorTransform) return color * stagekit_Alphav;
  color = vec4(color.rgb / color.a, color.a);
  color = clamp(stagekit_ColorOffsetv + color * stagekit_ColorMultiplierv, 0.0, 1.0);
  if (color.a > 0.0) return vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
  return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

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


std::string engineFragmentText() {
  return std::string(kEngineFragmentHeader) + "\nvoid main(void) {\n  gl_FragColor = gx_texture2D(bitmap, stagekit_TextureCoordv);\n}\n";
}

std::string waveFragment() { return std::string(kEngineFragmentHeader) + kWaveBody; }

void pinGlDriver() {
  for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}

void EngineShader::construct() {
  if (glFragmentSource.empty()) glFragmentSource = engineFragmentText();
  if (glVertexSource.empty()) glVertexSource = kEngineVertex;
  GraphicsShader::construct();
  generated = true;
  initShader();
}

void WaveShader::construct() {
  glFragmentSource = waveFragment();
  if (glVertexSource.empty()) glVertexSource = kEngineVertex;
  EngineShader::construct();
  generated = true;
  initShader();
}

GX_DEFINE_CLASS(EngineShader, "gputest.EngineShader") { c.constructor<>(); }
GX_DEFINE_CLASS(Shape, "gputest.Shape") {}
GX_DEFINE_CLASS(Picture, "gputest.Picture") {}

Camera buildCamera(double w, double h, double angle) {
  Camera c;
  c.flashSprite = rt::New<platform::Sprite>();
  c.scrollRect = rt::New<platform::Sprite>();
  c.canvas = rt::New<Shape>();
  c.flashSprite->x = w / 2, c.flashSprite->y = h / 2;
  c.flashSprite->rotation = angle;
  c.scrollRect->x = -w / 2, c.scrollRect->y = -h / 2;
  c.scrollRect->scrollRect = rt::New<platform::Rectangle>(0, 0, w, h);
  c.flashSprite->addChild(c.scrollRect);
  c.scrollRect->addChild(c.canvas);
  c.shader = rt::New<EngineShader>();
  c.white = rt::New<platform::BitmapData>(8, 8, true, -1);
  return c;
}

void drawCamera(Camera& c, double w, double h) {
  platform::Graphics& g = *c.canvas->graphics;
  g.clear();
  g.beginFill(0x0000FF, 1);  // background, one pixel beyond the view
  g.drawRect(-1, -1, w + 2, h + 2);
  g.endFill();
  auto* s = c.shader.get();
  s->input("bitmap")->input = c.white;
  auto alphas = rt::New<platform::FloatVector>();
  alphas->data.assign(4, 0.5);
  s->param("alpha")->value = alphas;
  s->param("hasTransform")->value = rt::newArray({true});
  s->param("hasColorTransform")->value = rt::newArray({false});
  auto rects = rt::New<platform::FloatVector>();
  rects->data = {0, 0, 8, 8};
  auto transforms = rt::New<platform::FloatVector>();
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
