#include "engine/addons/text/GxTypeText.h"

#include <algorithm>
#include <cmath>

#include "engine/addons/text/TypeSound.h"
#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKeyboard.h"
#include "engine/math/GxRandom.h"
#include "engine/sound/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Utf8.h"

namespace gx {

namespace utf8 = rt::utf8;

std::string GxTypeText::helperString;

namespace {

// Whole steps of d seconds in t, at most `limit`. A step time of 0 or less
// is not a rate: it takes every remaining character at once.
int32_t wholeSteps(double t, double d, int32_t limit) {
  if (limit <= 0) return 0;
  if (!(d > 0)) return limit;
  const double q = std::trunc(t / d);
  if (!(q < limit)) return limit;
  return q > 0 ? int32_t(q) : 0;
}

}  // namespace

void GxTypeText::construct(double x0, double y0, int32_t width, std::string text0, int32_t size, bool embeddedFont) {
  delay = 0.05;
  eraseDelay = 0.02;
  showCursor = false;
  cursorCharacter = "|";
  cursorBlinkSpeed = 0.5;
  prefix.clear();
  autoErase = false;
  waitTime = 1.0;
  paused = false;
  sounds = std::nullopt;
  useDefaultSound = false;
  finishSounds = false;
  skipKeys = std::vector<int32_t>();
  completeCallback = nullptr;
  eraseCallback = nullptr;
  _timer = _waitTimer = _cursorTimer = 0;
  _length = 0;
  _typing = _erasing = _waiting = false;
  _typingVariation = false;
  _typeVarPercent = 0.5;
  _sound = nullptr;
  GxText::construct(x0, y0, double(width), std::string(), size, embeddedFont);
  _finalText = std::move(text0);
}

int32_t GxTypeText::finalLength() const { return int32_t(utf8::length(_finalText)); }

// ---- Control -------------------------------------------------------------------------

void GxTypeText::start(std::optional<double> delay0, bool forceRestart, bool autoErase0,
                       std::optional<std::vector<int32_t>> skipKeys0, rt::Ref<rt::Function> callback) {
  if (delay0) delay = *delay0;
  _typing = true;
  _erasing = paused = _waiting = false;
  if (forceRestart) {
    set_text("");
    _length = 0;
  }
  autoErase = autoErase0;
  if (skipKeys0) skipKeys = std::move(skipKeys0);
  completeCallback = std::move(callback);
  insertBreakLines();
  if (useDefaultSound) loadDefaultSound();
}

void GxTypeText::erase(std::optional<double> eraseDelay0, bool forceRestart,
                       std::optional<std::vector<int32_t>> skipKeys0, rt::Ref<rt::Function> callback) {
  _erasing = true;
  _typing = false;
  paused = _waiting = false;
  if (eraseDelay0) eraseDelay = *eraseDelay0;
  if (forceRestart) {
    _length = finalLength();
    // The prefix comes back with the next update.
    set_text(_finalText);
  }
  if (skipKeys0) skipKeys = std::move(skipKeys0);
  eraseCallback = std::move(callback);
  if (useDefaultSound) loadDefaultSound();
}

void GxTypeText::resetText(std::string value) {
  set_text("");
  _finalText = std::move(value);
  _typing = _erasing = paused = _waiting = false;
  _length = 0;
}

void GxTypeText::skip() {
  if (_erasing || _waiting) {
    // Erasing is left as it is: skipping the wait clears the text without
    // starting to erase, so the erase callback never comes.
    _length = 0;
    _waiting = false;
  } else if (_typing) {
    _length = finalLength();
  }
}

void GxTypeText::setTypingVariation(double amount, bool on) {
  _typingVariation = on;
  _typeVarPercent = std::clamp(amount, 0.0, 1.0);
  if (std::isnan(amount)) _typeVarPercent = 0;
}

// ---- Steps ---------------------------------------------------------------------------

int32_t GxTypeText::linesOf(const std::string& shown) {
  set_text(shown);
  // Writing the text gives every character the default format; the ranges
  // go back on as they do for drawing, so the count is the drawn one.
  if (!_formatRanges.empty() && _formatAdjusted) {
    copyTextFormat(_defaultFormat, _formatAdjusted);
    applyFormats(_formatAdjusted, false);
  }
  return textField->get_numLines();
}

void GxTypeText::insertBreakLines() {
  if (!textField) return;
  const std::string shown = text;
  const bool regen = _regen;
  // A space is one byte and never part of a longer UTF-8 sequence, so byte
  // positions of spaces stand for their characters: replacing one by "\n"
  // moves nothing, and byte 0 is character 0.
  size_t i = _finalText.rfind(' ');
  while (i != std::string::npos && i > 0) {
    const int32_t before = linesOf(prefix + _finalText);
    std::string candidate = _finalText;
    candidate[i] = '\n';
    // Equal counts: the field wraps at this space already.
    if (linesOf(prefix + candidate) == before) _finalText = std::move(candidate);
    i = _finalText.rfind(' ', i - 1);
  }
  set_text(shown);
  // Measuring changed nothing that is drawn.
  _regen = regen;
}

void GxTypeText::loadDefaultSound() {
  if (GxG::sound) _sound = GxG::sound->load(rt::Value(rt::New<TypeSound>()));
}

void GxTypeText::stopSounds() {
  if (useDefaultSound) {
    if (_sound) _sound->stop();
  } else if (sounds) {
    for (size_t k = 0; k < sounds->size(); ++k)
      if (rt::Ref<GxSound> s = (*sounds)[k]) s->stop();
  }
}

void GxTypeText::onComplete() {
  _timer = 0;
  _typing = false;
  // Also with finishSounds: a finished text plays nothing on.
  stopSounds();
  if (completeCallback) rt::call(rt::Value(completeCallback), {});
  if (autoErase) {
    if (waitTime <= 0) {
      _erasing = true;
    } else {
      _waitTimer = waitTime;
      _waiting = true;
    }
  }
}

void GxTypeText::onErased() {
  _timer = 0;
  _erasing = false;
  if (eraseCallback) rt::call(rt::Value(eraseCallback), {});
}

void GxTypeText::restartTimer(double d) {
  if (_typingVariation) {
    const double spread = d * _typeVarPercent * 0.5;
    _timer = GxG::random ? GxG::random->float_(-spread, spread) : 0;
  } else {
    _timer = d > 0 ? std::fmod(_timer, d) : 0;
  }
}

void GxTypeText::playStepSound() {
  if (useDefaultSound) {
    if (_sound) _sound->play(!finishSounds);
    return;
  }
  if (!sounds) return;
  if (!finishSounds) {
    for (size_t k = 0; k < sounds->size(); ++k)
      if (rt::Ref<GxSound> s = (*sounds)[k]) s->stop();
  }
  if (sounds->empty() || !GxG::random) return;
  if (const rt::Ref<GxSound>* pick = GxG::random->getObject(*sounds)) {
    if (rt::Ref<GxSound> s = *pick) s->play(!finishSounds);
  }
}

// ---- Per frame ---------------------------------------------------------------------------

void GxTypeText::update(double elapsed) {
  // A destroyed text has no field and nothing to show.
  if (!textField) return;
  rt::Ref<GxTypeText> self(this);

  if (skipKeys && !skipKeys->empty() && GxG::keys &&
      GxG::keys->checkKeyArrayState(skipKeys, GxInputStatus::JUST_PRESSED))
    skip();

  if (_waiting && !paused) {
    _waitTimer -= elapsed;
    if (_waitTimer <= 0) {
      _waiting = false;
      _erasing = true;
    }
  }

  const int32_t total = finalLength();
  if (!_waiting && !paused) {
    if (_typing && _length < total) _timer += elapsed;
    if (_erasing && _length > 0) _timer += elapsed;
  }

  const bool typeDue = _typing && _timer >= delay;
  const bool eraseDue = _erasing && _timer >= eraseDelay;
  if (typeDue) _length = std::min(total, _length + wholeSteps(_timer, delay, total - std::max(_length, 0)));
  if (eraseDue) _length = std::max(0, _length - wholeSteps(_timer, eraseDelay, std::max(_length, 0)));
  if (typeDue || eraseDue) {
    restartTimer(_typing ? delay : eraseDelay);
    // One sound per step, however many characters it added or removed.
    playStepSound();
  }

  const size_t shownChars = size_t(std::clamp(_length, 0, total));
  helperString = prefix;
  helperString.append(_finalText, 0, utf8::byteOffset(_finalText, shownChars));

  if (showCursor) {
    _cursorTimer += elapsed;
    // The next character to type; a cursor before a line break would make
    // the field wrap early.
    const std::optional<char32_t> next = utf8::codeAt(_finalText, shownChars);
    if (_cursorTimer > cursorBlinkSpeed * 0.5 && next != U'\n')
      helperString.append(cursorCharacter, 0, utf8::byteOffset(cursorCharacter, 1));
    if (_cursorTimer > cursorBlinkSpeed) _cursorTimer = 0;
  }

  if (helperString != text) {
    set_text(helperString);
    if (_length >= finalLength() && _typing && !_waiting && !_erasing) onComplete();
    if (_length == 0 && _erasing && !_typing && !_waiting) onErased();
  }

  // A callback may have destroyed the text.
  if (!textField) return;
  GxText::update(elapsed);
}

// ---- Overrides -----------------------------------------------------------------------------

GxText* GxTypeText::applyMarkup(const std::string& input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules) {
  GxText::applyMarkup(input, rules);
  resetText(text);
  return this;
}

void GxTypeText::destroy() {
  completeCallback = nullptr;
  eraseCallback = nullptr;
  sounds = std::nullopt;
  _sound = nullptr;
  GxText::destroy();
}

GX_DEFINE_CLASS(GxTypeText, "gx.addons.text.GxTypeText") {
  using T = GxTypeText;
  const rt::Value no;
  c.field("delay", &T::delay)
      .field("eraseDelay", &T::eraseDelay)
      .field("showCursor", &T::showCursor)
      .field("cursorCharacter", &T::cursorCharacter)
      .field("cursorBlinkSpeed", &T::cursorBlinkSpeed)
      .field("prefix", &T::prefix)
      .field("autoErase", &T::autoErase)
      .field("waitTime", &T::waitTime)
      .field("paused", &T::paused)
      .field("sounds", &T::sounds)
      .field("useDefaultSound", &T::useDefaultSound)
      .field("finishSounds", &T::finishSounds)
      .field("skipKeys", &T::skipKeys)
      .field("completeCallback", &T::completeCallback)
      .field("eraseCallback", &T::eraseCallback)
      .field("_finalText", &T::_finalText)
      .field("_timer", &T::_timer)
      .field("_waitTimer", &T::_waitTimer)
      .field("_length", &T::_length)
      .field("_typing", &T::_typing)
      .field("_erasing", &T::_erasing)
      .field("_waiting", &T::_waiting)
      .field("_cursorTimer", &T::_cursorTimer)
      .field("_typingVariation", &T::_typingVariation)
      .field("_typeVarPercent", &T::_typeVarPercent)
      .field("_sound", &T::_sound)
      .staticField("helperString", &T::helperString)
      .method("start", &T::start, {no, false, false, no, no})
      .method("erase", &T::erase, {no, false, no, no})
      .method("resetText", &T::resetText)
      .method("skip", &T::skip)
      .method("setTypingVariation", &T::setTypingVariation, {0.5, true})
      .method("insertBreakLines", &T::insertBreakLines)
      .method("loadDefaultSound", &T::loadDefaultSound)
      .method("onComplete", &T::onComplete)
      .method("onErased", &T::onErased)
      .method("applyMarkup", &T::applyMarkup)
      .method("update", &T::update)
      .method("destroy", &T::destroy)
      .constructor<double, double, int32_t, std::string, int32_t, bool>({0, 0, 0, "", 8, true});
}

}  // namespace gx
