#pragma once
// A text sprite that reveals its text a few characters at a time, as if
// typed, and can erase it again the same way. Each step may play a typing
// sound; a blinking cursor can follow the typed part; skip keys jump to the
// end of the current typing or erasing; callbacks report a fully typed and a
// fully erased text. Completed typing can erase itself after a wait.
//
// Before typing starts, every space at which the text field wraps anyway
// becomes an explicit line break, so a word never jumps to the next line
// while it is being typed. Lines are counted by the text field itself, with
// the formats it is drawn with, so the breaks match what is drawn.
//
// Lengths and indexes count code points: a step adds or removes whole
// characters and never splits a UTF-8 sequence.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"

namespace gx {

class GxTypeText : public GxText {
  GX_CLASS(GxTypeText, GxText)
 public:

  double delay = 0.05;       // seconds per typing step
  double eraseDelay = 0.02;  // seconds per erasing step
  bool showCursor = false;
  std::string cursorCharacter = "|";  // only its first character shows
  double cursorBlinkSpeed = 0.5;      // seconds per blink cycle
  std::string prefix;                 // always shown before the typed part
  bool autoErase = false;
  double waitTime = 1.0;  // seconds from completed typing to automatic erasing
  bool paused = false;    // holds the typing, erasing and wait timers
  std::optional<std::vector<rt::Ref<GxSound>>> sounds;
  bool useDefaultSound = false;
  bool finishSounds = false;  // a step lets a playing sound finish
  std::optional<std::vector<int32_t>> skipKeys = std::vector<int32_t>();
  rt::Ref<rt::Function> completeCallback;
  rt::Ref<rt::Function> eraseCallback;
  std::string _finalText;
  double _timer = 0;
  double _waitTimer = 0;
  int32_t _length = 0;  // leading code points of _finalText shown
  bool _typing = false;
  bool _erasing = false;
  bool _waiting = false;
  double _cursorTimer = 0;
  bool _typingVariation = false;
  double _typeVarPercent = 0.5;
  rt::Ref<GxSound> _sound;  // the default sound, once loaded

  // Scratch in which every typewriter assembles the text it shows.
  static std::string helperString;

  void construct(double x = 0, double y = 0, int32_t width = 0, std::string text = "", int32_t size = 8,
                 bool embeddedFont = true);

  // Absent arguments keep the current delay and skip keys; the callback is
  // stored as given, so an absent one clears the previous callback.
  void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, rt::Ref<rt::Function> callback = nullptr);
  void erase(std::optional<double> eraseDelay = std::nullopt, bool forceRestart = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, rt::Ref<rt::Function> callback = nullptr);
  void resetText(std::string text);
  void skip();
  void setTypingVariation(double amount = 0.5, bool on = true);

  // ---- Steps (reachable by name) ----------------------------------------------
  void insertBreakLines();
  void loadDefaultSound();
  void onComplete();
  void onErased();

  // ---- Overrides -----------------------------------------------------------------
  GxText* applyMarkup(const std::string& input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules) override;
  void update(double elapsed) override;
  // Lets go of the callbacks and sounds (owners often bind their own methods
  // as callbacks, which would otherwise keep both alive); the sounds
  // themselves belong to others and are not destroyed.
  void destroy() override;

 private:
  int32_t finalLength() const;
  // The number of lines the field lays `shown` out in, formats included.
  int32_t linesOf(const std::string& shown);
  // The timer after a step of d seconds.
  void restartTimer(double d);
  void playStepSound();
  void stopSounds();
};

}  // namespace gx
