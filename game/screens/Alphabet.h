#pragma once
// Text drawn with a sprite font: each character is its own glyph sprite of
// the "alphabet" atlas, all members of one sprite group, so the text moves,
// fades and scrolls as one. Built at once (letters only, bold or normal) or
// typed out one character at a time with voice blips (letters, digits and
// symbols, with line breaks). As a menu item the text eases towards the row
// of targetY on every update.
#include <string>
#include <vector>

#include "engine/render/GxTypedSpriteGroup.h"
#include "game/screens/AlphaCharacter.h"

namespace game {

class Alphabet : public gx::GxTypedSpriteGroup {
  GX_CLASS(Alphabet, gx::GxTypedSpriteGroup)
 public:
  // The sixth flag has no effect.
  void construct(double x = 0, double y = 0, std::string text = "", bool bold = false, bool typed = false,
                 bool shouldMove = false);

  void addText();
  void reType(const std::string& newText);
  void startTypedText();
  void doSplitWords();
  void update(double elapsed) override;

  // A menu row eases to its row's place, targetY rows from the focus.
  double targetY() const { return targetY_; }
  void setTargetY(double targetY) { targetY_ = targetY; }
  bool isMenuItem() const { return isMenuItem_; }
  void setIsMenuItem(bool isMenuItem) { isMenuItem_ = isMenuItem; }
  // A list whose rows must keep clear of something below them places every
  // row this many pixels above the menus' own row.
  void setRowLift(double lift) { rowLift_ = lift; }

 private:
  struct Typing;
  void typeOne(Typing& typing);
  void easeToRow();

  double targetY_ = 0;
  double rowLift_ = 0;
  bool isMenuItem_ = false;
  double delay = 0.05;
  bool paused = false;
  std::string text;
  std::string _finalText;
  std::string _curText;
  double widthOfWords = 0;
  double yMulti = 1;
  rt::Ref<AlphaCharacter> lastSprite;
  bool xPosResetted = false;
  bool lastWasSpace = false;
  std::vector<rt::Ref<AlphaCharacter>> listOAlphabets;
  std::vector<std::string> splitWords;
  bool isBold = false;
  double pastX = 0;
  double pastY = 0;
  std::string personTalking = "gf";
};

}  // namespace game
