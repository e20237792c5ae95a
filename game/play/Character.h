#pragma once
// An animated singer chosen by its key: the opponent and the girlfriend (the
// player's singer is the subclass Boyfriend). The key picks the catalogue
// entry (CharacterCatalogue) that gives the atlas, the animations and their
// drawing offsets; a key with no entry gives a sprite without frames whose
// every animation plays at offset (0, 0).
//
// On the player's side the sprite is mirrored and, for keys not beginning
// with "bf", the left and right sing poses trade frames (each keeps its
// name, rate, looping and offset).
#include <string>

#include "engine/render/GxSprite.h"
#include "runtime/Maps.h"

namespace game {

struct CharacterEntry;

class Character : public gx::GxSprite {
  GX_CLASS(Character, gx::GxSprite)
 public:
  // The asset id of the atlas image a character of that key loads (none for
  // an unknown key).
  static void imagesOf(const std::string& character, std::vector<std::string>& ids);
  void construct(double x = 0, double y = 0, std::string character = "bf", bool isPlayer = false);
  void update(double elapsed) override;
  // The idle pose, or the next step of the alternating dance.
  virtual void dance();
  // Plays through the controller and applies the name's offset ((0, 0) when none is stored).
  virtual void playAnim(const std::string& animName, bool force = false, bool reversed = false, int32_t frame = 0);
  void addOffset(const std::string& name, double x = 0, double y = 0);
  const rt::Ref<rt::StringMap>& animOffsets() const { return animOffsets_; }  // animation name -> [x, y]
  const std::string& curCharacter() const { return curCharacter_; }
  // Seconds in sing poses since the last return to idle.
  double holdTimer() const { return holdTimer_; }
  void setHoldTimer(double seconds) { holdTimer_ = seconds; }

 protected:
  // The current animation's name starts with prefix (false without one).
  bool currentStartsWith(std::string_view prefix) const;
  bool currentEndsWith(std::string_view suffix) const;
  bool currentIs(std::string_view name) const;
  bool currentFinished() const;

 private:
  // The current animation when it has a name; null otherwise.
  const gx::GxAnimation* currentAnim() const;
  void applyEntry(const CharacterEntry& entry);
  void addAnimations(const CharacterEntry& entry);
  void runSteps(const CharacterEntry& entry);
  void mirrorForPlayer();
  void swapFrames(const std::string& a, const std::string& b);
  bool alternates() const;
  double holdLimitSteps() const;

 protected:
  bool debugMode = false;  // no dance while set
  double holdTimer_ = 0;

 private:
  rt::Ref<rt::StringMap> animOffsets_;
  std::string curCharacter_ = "bf";
  bool isPlayer = false;
  bool danced = false;  // the alternating dancers' side: true plays "danceRight"
};

}  // namespace game
