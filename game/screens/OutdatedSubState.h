#pragma once
// The outdated-version notice: a full screen (not a sub-state, despite its
// name) saying that a newer engine version exists, what is new, and offering
// the online changelog. Nothing opens it; the title screen's version check
// reads leftState.
#include <string>
#include <vector>

#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"

namespace game {

class OutdatedSubState : public MusicBeatState {
  GX_CLASS(OutdatedSubState, MusicBeatState)
 public:
  // Set when the player leaves the notice.
  static bool leftState;
  // The newest version's text and what changed (only by-name access writes
  // them).
  static std::string needVer;
  static std::string currChanges;
  // The changelog page's base address, followed by needVer when opened: a
  // program setting, empty by default (then SPACE opens nothing).
  static std::string changelogURL;

  void construct();
  void create() override;
  void update(double elapsed) override;

  // The notice's text for the versions given.
  static std::string noticeText(const std::string& engineVer, const std::string& newest, const std::string& changes);
  static void resetStatics();

 private:
  void addSprites();
  void startTweens();
  void nextColor();
  void swingLogo();
  void pulseLogo();
  gx::GxColor colorAt(int32_t index) const;

  rt::Ref<gx::GxSprite> bg_;
  rt::Ref<gx::GxSprite> logo_;
  rt::Ref<gx::GxText> text_;

  std::vector<std::string> bgColors;
  int32_t colorRotation = 1;
};

}  // namespace game
