/*
 * Keeps the wave settings in two places, the fields here and the shader's named parameters, and
 * holds them in step. Each setter writes both, while `update` touches just the shader's `uTime`.
 * `construct` makes the shader, so it must run before a setter, which uses it without a null
 * check.
 */
#include "game/play/WiggleEffect.h"

#include "runtime/Record.h"

namespace game {

namespace {

// Parameter values are arrays, so a single number is wrapped in a new one-element array. A name
// the shader does not have is skipped.
void setOne(const WiggleShader& shader, const char* name, rt::Value v) {
  if (platform::ShaderParameter* p = shader.param(name))
    p->value = rt::Value(rt::New<rt::Array>(std::vector<rt::Value>{std::move(v)}));
}

// The shader's number for a shape: the position of its name among the
// enumeration's names, -1 for a value outside them.
int32_t shapeNumber(WiggleEffectType v) {
  const auto& names = rt::EnumTraits<WiggleEffectType>::info().names();
  const int32_t i = int32_t(v);
  // Checked before the value is used as an index into the names.
  if (i < 0 || size_t(i) >= names.size()) return -1;
  // HEAT_WAVE_HORIZONTAL has value 2, its name is found at position 2, and 2 is the number the
  // shader tests for.
  for (size_t k = 0; k < names.size(); ++k)
    if (names[k] == names[size_t(i)]) return int32_t(k);
  return -1;
}

}  // namespace

void WiggleEffect::construct() {
  waveAmplitude = 0;
  waveFrequency = 0;
  waveSpeed = 0;
  effectType = WiggleEffectType::DREAMY;
  shader = rt::New<WiggleShader>();
  // Gives `update` an array to add to from the first call.
  setOne(*shader, "uTime", rt::Value(0.0));
}

// Adds to the running time without wrapping: two calls with 500 take `uTime` from 0 to 1000.
void WiggleEffect::update(double elapsed) {
  platform::ShaderParameter* p = shader ? shader->param("uTime") : nullptr;
  if (!p) return;
  auto* values = dynamic_cast<rt::Array*>(p->value.asObject());
  if (!values) {
    setOne(*shader, "uTime", rt::Value(0.0));
    // Read again because `setOne` has put a new array into the parameter.
    values = dynamic_cast<rt::Array*>(p->value.asObject());
  }
  // An emptied array gets a zero first, so element 0 exists below.
  if (values->length() == 0) values->push(rt::Value(0.0));
  values->set(0, rt::Value(values->get(0).asNumber() + elapsed));
}

WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType v) {
  effectType = v;
  setOne(*shader, "effectType", rt::Value(shapeNumber(v)));
  return v;
}

double WiggleEffect::set_waveSpeed(double v) {
  waveSpeed = v;
  setOne(*shader, "uSpeed", rt::Value(v));
  return v;
}

double WiggleEffect::set_waveFrequency(double v) {
  waveFrequency = v;
  setOne(*shader, "uFrequency", rt::Value(v));
  return v;
}

double WiggleEffect::set_waveAmplitude(double v) {
  waveAmplitude = v;
  setOne(*shader, "uWaveAmplitude", rt::Value(v));
  return v;
}

GX_DEFINE_CLASS(WiggleEffect, "game.play.WiggleEffect") {
  // The wave fields are registered together with their setters, since a plain write to the field
  // would leave the shader on its old value.
  c.field("shader", &WiggleEffect::shader)
      .field("effectType", &WiggleEffect::effectType, &WiggleEffect::set_effectType)
      .field("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed)
      .field("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency)
      .field("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude)
      .method("update", &WiggleEffect::update)
      .method("set_effectType", &WiggleEffect::set_effectType)
      .method("set_waveSpeed", &WiggleEffect::set_waveSpeed)
      .method("set_waveFrequency", &WiggleEffect::set_waveFrequency)
      .method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude)
      .constructor<>();
}

}  // namespace game
