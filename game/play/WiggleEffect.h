#pragma once
// The wave effect a sprite shows when the effect's shader is its shader:
// keeps the wave's shape, speed, frequency and amplitude, pushes each into
// the shader as it is set, and advances the wave's time by what the caller
// passes (the beat reactions pass one beat in milliseconds).
#include "game/play/WiggleEffectType.h"
#include "game/play/WiggleShader.h"

namespace game {

class WiggleEffect : public rt::Object {
  GX_CLASS(WiggleEffect, rt::Object)
 public:
  // The fields are written directly: the shader's shape, speed, frequency
  // and amplitude stay unset until their setters run.
  void construct();
  void update(double elapsed);
  WiggleEffectType set_effectType(WiggleEffectType v);
  double set_waveSpeed(double v);
  double set_waveFrequency(double v);
  double set_waveAmplitude(double v);

 private:
  rt::Ref<WiggleShader> shader;
  WiggleEffectType effectType = WiggleEffectType::DREAMY;
  double waveSpeed = 0;
  double waveFrequency = 0;
  double waveAmplitude = 0;
};

}  // namespace game
