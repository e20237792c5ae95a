/*
 * Shows a given name in the middle of the screen and waits for BACK, which leads to the main menu.
 * The name is stored at construction because the text is only made later, in create.
 */
#include "game/screens/StandInScreen.h"

#include "engine/core/GxG.h"
#include "engine/render/GxTextAlign.h"
#include "game/data/Controls.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/MainMenuState.h"
#include "runtime/Diagnostics.h"

namespace game {

void StandInScreen::construct(std::string name) {
  screenName = std::move(name);
  MusicBeatState::construct();
}

void StandInScreen::create() {
  // Raised by 16, half the text size: on a 720 high screen it starts at 344.
  nameText = rt::New<gx::GxText>(0, gx::GxG::height * 0.5 - 16, gx::GxG::width, screenName, 32);
  nameText->set_alignment(std::string("center"));
  add(nameText);
  GX_TRACE(screenName + " (not built yet)");
  MusicBeatState::create();
}

void StandInScreen::update(double elapsed) {
  Controls* controls = PlayerSettings::player1 ? PlayerSettings::player1->controls.get() : nullptr;
  // The flag lets only the first BACK switch, even if more updates run before the change.
  if (!leaving_ && controls && controls->get_BACK()) {
    leaving_ = true;
    gx::GxG::switchState(rt::New<MainMenuState>());
  }
  MusicBeatState::update(elapsed);
}

GX_DEFINE_CLASS(StandInScreen, "game.screens.StandInScreen") {
  c.field("screenName", &StandInScreen::screenName)
      .field("nameText", &StandInScreen::nameText)
      .method("create", &StandInScreen::create)
      .method("update", &StandInScreen::update)
      .constructor<std::string>({rt::Value(std::string())});
}

}  // namespace game
