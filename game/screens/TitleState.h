#pragma once
// The title screen: after the caching screen, and again whenever the player
// backs out of the main menu. Its creation does the run-time set-up that
// needs the save (mods, controls, the settings slot, defaults, best scores);
// the first creation of a run starts rich presence, the first intro sets the
// default transitions and starts the menu music. The intro is a black screen
// with sprite-font lines on the beats of the menu music until beat 16 (or
// ENTER) uncovers the title; ENTER confirms, and after 2 seconds and the
// version check's outcome the main menu follows.
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxSprite.h"
#include "game/data/MusicBeatState.h"
#include "game/screens/VersionCheck.h"

namespace game {

class TitleState : public MusicBeatState {
  GX_CLASS(TitleState, MusicBeatState)
 public:
  // The credit lines of beat 1.
  static const std::vector<std::string> CREDITS;

  // Set at the end of the first intro of the run.
  static bool initialized;

  void construct();
  void create() override;
  void startIntro();
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;
  // The intro text file's lines, each split into its parts; a missing file
  // reads as one empty line.
  std::vector<std::vector<std::string>> getIntroTextShit();
  void createCoolText(const std::vector<std::string>& lines);
  void addMoreText(const std::string& text);
  void deleteCoolText();
  void skipIntro();

  // The intro text's split: lines at every "\n" ("\r" stays), parts at
  // every "--".
  static std::vector<std::vector<std::string>> splitIntroText(const std::string& text);
  // The statics back to their start-up values (tests).
  static void resetStatics();

 private:
  void setUpRun();
  void patchWeekUnlocks();
  void setDefaultTransitions();
  void addTitleSprites();
  void confirm();
  void checkVersion();
  void takeVersionOutcome();
  rt::Ref<gx::GxSprite> coolLine(const std::string& text, double down);
  std::string wackyPart(size_t index) const;

  // Rich presence and its exit listener are started by the first creation.
  static bool runSetUp_;
  VersionCheck::Pending version_;
  bool mainMenuRequested_ = false;

  rt::Ref<gx::GxSprite> blackScreen;
  rt::Ref<gx::GxGroup> credGroup;
  rt::Ref<gx::GxGroup> textGroup;
  rt::Ref<gx::GxSprite> ngSpr;
  std::vector<std::string> curWacky;
  rt::Ref<gx::GxSprite> logoBl;
  rt::Ref<gx::GxSprite> gfDance;
  bool danceLeft = false;
  rt::Ref<gx::GxSprite> titleText;
  bool transitioning = false;
  bool skippedIntro = false;
};

}  // namespace game
