/*
 * Holds the wave's fragment program as text and the same arithmetic in C++ as `shiftedCoord`. The
 * two must change together, or drawing without a GPU will differ from the shader. `construct`
 * joins the engine's header and the program before the base class is constructed.
 */
#include "game/play/WiggleShader.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// `bitmap` and `stagekit_TextureCoordv` are not declared in this text, so the header placed before
// it must supply them. An `effectType` outside 0 to 4 leaves both shifts at 0 and the picture
// unchanged.
const char* const kWave = R"(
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
  if (effectType == EFFECT_TYPE_DREAMY) {
    x = sin(pt.y * uFrequency + uTime * uSpeed) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_WAVY) {
    y = sin(pt.x * uFrequency + uTime * uSpeed) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
    x = sin(pt.x * uFrequency + uTime * uSpeed) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
    y = sin(pt.y * uFrequency + uTime * uSpeed) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_FLAG) {
    x = sin(pt.x * uFrequency + 5.0 * pt.y + uTime * uSpeed) * uWaveAmplitude;
    y = sin(pt.y * uFrequency + 10.0 * pt.x + uTime * uSpeed) * uWaveAmplitude;
  }
  return vec2(pt.x + x, pt.y + y);
}

void main(void) {
  gl_FragColor = texture2D(bitmap, sineWave(stagekit_TextureCoordv));
}
)";

}  // namespace

const char* WiggleShader::waveSource() { return kWave; }

// For type 1 at (0.5, 0.2) with time 0, frequency 2 and amplitude 0.1, x stays 0.5 and y becomes
// 0.2 + sin(1) * 0.1, about 0.284.
std::array<double, 2> WiggleShader::shiftedCoord(int32_t effectType, double x, double y, double time, double speed,
                                                 double frequency, double amplitude) {
  const double phase = time * speed;
  switch (effectType) {
    case 0: return {x + std::sin(y * frequency + phase) * amplitude, y};
    case 1: return {x, y + std::sin(x * frequency + phase) * amplitude};
    case 2: return {x + std::sin(x * frequency + phase) * amplitude, y};
    case 3: return {x, y + std::sin(y * frequency + phase) * amplitude};
    case 4:
      // Both results read the unshifted x and y, as the program does with `pt`; feeding the new x
      // into the second line would change the shape.
      return {x + std::sin(x * frequency + 5 * y + phase) * amplitude,
              y + std::sin(y * frequency + 10 * x + phase) * amplitude};
    default: return {x, y};
  }
}

void WiggleShader::construct() {
  // The header must come first, as GLSL needs names declared before use.
  glFragmentSource = std::string(fragmentHeader()) + kWave;
  gx::GxGraphicsShader::construct();
}

GX_DEFINE_CLASS(WiggleShader, "game.play.WiggleShader") { c.constructor<>(); }

}  // namespace game
