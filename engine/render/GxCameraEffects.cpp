// The camera's screen effects: flash, fade and shake. Alphas and durations
// are accumulated as sums and compared with their ends; nothing counts steps.
#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxCamera.h"
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

namespace {

// Durations of 0 or less end the effect at the next update.
constexpr double kShortestDuration = 0.000001;

void callBack(const rt::Ref<rt::Function>& callback) {
  if (callback) callback->call({});
}

}  // namespace

void GxCamera::flash(GxColor Color, double Duration, rt::Ref<rt::Function> OnComplete, bool Force) {
  if (!Force && _fxFlashAlpha > 0) return;
  _fxFlashColor = Color;
  _fxFlashDuration = Duration <= 0 ? kShortestDuration : Duration;
  _fxFlashComplete = std::move(OnComplete);
  _fxFlashAlpha = 1;
}

void GxCamera::fade(GxColor Color, double Duration, bool FadeIn, rt::Ref<rt::Function> OnComplete, bool Force) {
  if (!Force && !_fxFadeCompleted) return;
  _fxFadeColor = Color;
  _fxFadeDuration = Duration <= 0 ? kShortestDuration : Duration;
  _fxFadeIn = FadeIn;
  _fxFadeComplete = std::move(OnComplete);
  _fxFadeAlpha = FadeIn ? 0.999999 : 0.000001;
  _fxFadeCompleted = false;
}

void GxCamera::shake(double Intensity, double Duration, rt::Ref<rt::Function> OnComplete, bool Force, GxAxes Axes) {
  if (!Force && _fxShakeDuration > 0) return;
  _fxShakeIntensity = Intensity;
  _fxShakeDuration = Duration;
  _fxShakeComplete = std::move(OnComplete);
  _fxShakeAxes = Axes;
}

void GxCamera::stopFX() {
  // A running fade stays running: a fade-in ends at the next update, a
  // fade-out starts again from nothing.
  _fxFlashAlpha = 0;
  _fxFadeAlpha = 0;
  _fxShakeDuration = 0;
  updateFlashSpritePosition();
}

void GxCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
  _fxFlashAlpha -= elapsed / _fxFlashDuration;
  if (_fxFlashAlpha <= 0) callBack(_fxFlashComplete);
}

void GxCamera::updateFade(double elapsed) {
  if (_fxFadeCompleted) return;
  if (_fxFadeIn) {
    _fxFadeAlpha -= elapsed / _fxFadeDuration;
    if (_fxFadeAlpha <= 0) {
      _fxFadeAlpha = 0;
      completeFade();
    }
  } else {
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void GxCamera::completeFade() {
  _fxFadeCompleted = true;
  callBack(_fxFadeComplete);
}

void GxCamera::updateShake(double elapsed) {
  if (_fxShakeDuration <= 0) return;
  _fxShakeDuration -= elapsed;
  if (_fxShakeDuration <= 0) {
    callBack(_fxShakeComplete);
    return;
  }
  // A fresh offset about the rest position, which update has just restored.
  if (_fxShakeAxes != GxAxes::Y)
    flashSprite->x += GxG::random->float_(-_fxShakeIntensity * width, _fxShakeIntensity * width) * zoom * scaleModeX();
  if (_fxShakeAxes != GxAxes::X)
    flashSprite->y += GxG::random->float_(-_fxShakeIntensity * height, _fxShakeIntensity * height) * zoom * scaleModeY();
}

}  // namespace gx
