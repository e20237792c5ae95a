#pragma once
// The hub screen: four entries from one atlas that slide in after the title
// screen, a highlight moved with up and down (keys or d-pad), accept to
// switch to the chosen screen after a short flourish or to open the donation
// page, BACK to a new title screen. It starts the menu music when none plays
// and shows the game and engine versions in the bottom-left corner.
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"

namespace game {

class MainMenuState : public MusicBeatState {
  GX_CLASS(MainMenuState, MusicBeatState)
 public:
  static std::string nightly;
  static std::string tolvaEngineVer;
  static std::string gameVer;
  static bool firstStart;
  static bool finishedFunnyMove;
  // The donation page's address; empty opens nothing.
  static std::string donateURL;

  void construct();
  void create() override;
  // The images its creation loads, decoded ahead of the switch.
  void imagesAhead(std::vector<std::string>& ids) const override;
  void update(double elapsed) override;
  void changeItem(int32_t change = 0);
  void goToState();

  static void resetStatics();

 private:
  rt::Ref<gx::GxSprite> background(const std::string& image);
  void addEntries();
  void addVersionText();
  void moveHighlight();
  void accept();
  void acceptEntry(const rt::Ref<gx::GxSprite>& item);
  void openDonationPage();
  template <class F>
  void forEachItem(F&& step);

  int32_t curSelected = 0;
  rt::Ref<gx::GxTypedGroup<gx::GxSprite>> menuItems;
  std::vector<std::string> optionShit;
  rt::Ref<gx::GxText> newGaming;
  rt::Ref<gx::GxText> newGaming2;
  rt::Ref<gx::GxSprite> magenta;
  rt::Ref<gx::GxObject> camFollow;
  bool selectedSomethin = false;
};

}  // namespace game
