#pragma once
// The story dialogue over the play screen before some songs start: a speech
// box whose look the song picks (the paper box, or one of three pixel boxes),
// the current speaker's portrait, and the current line typed out over a drop
// shadow. Lines read ":speaker:text"; accept shows the next one, a "fade"
// line blacks the screen out for a while, and accept on the last line fades
// the box away, calls finishThing and kills the box.
//
// A song without a style gets only the two backdrops: the play state never
// shows such a box.
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/text/GxTypeText.h"
#include "engine/core/GxTimer.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTypedSpriteGroup.h"

namespace game {

class DialogueBox : public gx::GxTypedSpriteGroup {
  GX_CLASS(DialogueBox, gx::GxTypedSpriteGroup)
 public:
  rt::Ref<rt::Function> finishThing;  // run once when the closing sequence ends

  // talkingRight is not used.
  void construct(bool talkingRight = true, std::vector<std::string> dialogueList = {});
  void update(double elapsed) override;
  // Shows entry 0; with no line left, the closing sequence starts (once).
  void startDialogue();
  // Entry 0 split into curCharacter and its text, which replaces it.
  void cleanDialog();
  // Every portrait hidden, the box, the texts and the tinted backdrop shown.
  void invisiblePortraits();

 private:
  enum class Style { NONE, PAPER, ROSES, SENPAI, THORNS };

  static Style styleOf(const std::string& song);
  void startCutsceneMusic(const std::string& song);
  void makeBackdrops();
  void makePaperBox();
  void makePixelBox(Style style);
  void makeFace();
  void makePixelPortraits();
  void makePaperPortraits();
  void makeTexts();
  void openBox();

  void speakerEffect(const std::string& speaker);
  // The voice, colours and portrait of one speaker of the paper style.
  void paperSpeaker(const std::string& voice, const rt::Ref<gx::GxSprite>& portrait);
  void showPortrait(const rt::Ref<gx::GxSprite>& portrait);
  void hidePortraits();
  void setTextVisible(bool visible);
  void useVoice(const std::string& soundId, double volume);
  void acceptPressed();

  void startFade();
  void fadeTick(gx::GxSprite& black, gx::GxTimer* timer);
  void startFadeCountdown();
  void endFade();
  void startClosing();
  void closingTick();
  void finishClosing();
  // Starts a timer whose callback runs fn on the box while it is not destroyed.
  template <class F>
  void after(double seconds, F fn, int32_t loops = 1);

  rt::Ref<gx::GxSprite> daBg;  // opaque black over the tinted backdrop
  rt::Ref<gx::GxSprite> box;   // null for a song without a style
  std::optional<std::string> curCharacter = std::string();  // none: the line had no speaker
  // A sprite-font text (the screens' Alphabet, found by name) that is
  // never added or shown; null while that class is not registered.
  rt::Ref<gx::GxTypedSpriteGroup> dialogue;
  std::vector<std::string> dialogueList;  // entry 0 is the current line
  rt::Ref<gx::GxTypeText> swagDialogue;
  rt::Ref<gx::GxText> dropText;
  rt::Ref<gx::GxSprite> portraitFerris;
  rt::Ref<gx::GxSprite> portraitHalden;
  rt::Ref<gx::GxSprite> portraitMarlo1;
  rt::Ref<gx::GxSprite> portraitMarlo2;
  rt::Ref<gx::GxSprite> portraitMarlo3;
  rt::Ref<gx::GxSprite> portraitLeft;
  rt::Ref<gx::GxSprite> portraitRight;
  rt::Ref<gx::GxSprite> handSelect;  // the pixel styles only
  rt::Ref<gx::GxSprite> bgFade;      // the tinted backdrop
  bool queueFade = false;
  gx::GxColor fadeColor = int32_t(0xFF000000);
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool inFade = true;  // false while a fade sequence holds the input
  bool isEnding = false;
};

}  // namespace game
