/*
 * Makes the menu and front-end screen classes known by name and puts their shared statics back for
 * a fresh run. Registration works by calling each class's staticClass and throwing the result
 * away, so the call itself is what counts. The options screen and its many rows have a helper of
 * their own, which the main boot function calls partway through. The reset function is separate:
 * it touches only classes that offer resetStatics, and registers nothing.
 */
#include "game/screens/Boot.h"

#include "game/screens/AlphaCharacter.h"
#include "game/screens/Alphabet.h"
#include "game/screens/Caching.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/GameOverSubstate.h"
#include "game/screens/HitGraph.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/LuteboxPause.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuCharacter.h"
#include "game/screens/MenuItem.h"
#include "game/screens/CharacterSetting.h"
#include "game/screens/MultiCallback.h"
#include "game/screens/OFLSprite.h"
#include "game/screens/GameplayCustomizeState.h"
#include "game/screens/KeyBindMenu.h"
#include "game/screens/Option.h"
#include "game/screens/OptionCategory.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/OutdatedSubState.h"
#include "game/screens/PXio.h"
#include "game/screens/PauseSubState.h"
#include "game/screens/ResultsScreen.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "game/screens/ToggleOptions.h"
#include "game/screens/ValueOptions.h"
#include "game/screens/VersionCheck.h"
#include "game/play/DiscordClient.h"

namespace game {

namespace {

// The options screen, its rows and the two screens its rows open.
void bootOptions() {
  (void)OptionsMenu::staticClass();
  (void)OptionCategory::staticClass();
  (void)Option::staticClass();
  // The calls happen while the braced list is built; the loop body only discards each pointer. A
  // new option row class needs its own entry here to be registered along with the others.
  for (const rt::ClassInfo* row :
       {&ToggleOption::staticClass(), &DownscrollOption::staticClass(), &GhostTapOption::staticClass(),
        &ResetButtonOption::staticClass(), &DistractionsAndEffectsOption::staticClass(), &CamZoomOption::staticClass(),
        &RainbowFPSOption::staticClass(), &AccuracyOption::staticClass(), &NPSDisplayOption::staticClass(),
        &SongPositionOption::staticClass(), &CpuStrums::staticClass(), &FPSOption::staticClass(),
        &FlashingLightsOption::staticClass(), &WatermarkOption::staticClass(), &ScoreScreen::staticClass(),
        &ShowInput::staticClass(), &Optimization::staticClass(), &BotPlay::staticClass(),
        &AccuracyDOption::staticClass(), &ScrollSpeedOption::staticClass(), &Judgement::staticClass(),
        &FPSCapOption::staticClass(), &DFJKOption::staticClass(), &CustomizeGameplay::staticClass(),
        &ReplayOption::staticClass(), &OffsetMenu::staticClass()})
    (void)row;
  (void)KeyBindMenu::staticClass();
  (void)GameplayCustomizeState::staticClass();
}

}  // namespace

// The casts to void mark the returned class records as deliberately unused.
void bootScreens() {
  (void)AlphaCharacter::staticClass();
  (void)Alphabet::staticClass();
  (void)Caching::staticClass();
  (void)TitleState::staticClass();
  (void)MainMenuState::staticClass();
  (void)StoryMenuState::staticClass();
  (void)MenuItem::staticClass();
  (void)MenuCharacter::staticClass();
  (void)CharacterSetting::staticClass();
  (void)FreeplayState::staticClass();
  bootOptions();
  (void)OutdatedSubState::staticClass();
  (void)PXio::staticClass();
  // Booting again while pxDataLoaded is set leaves the PXio statics as they are; only an unset
  // flag brings the reset.
  if (!PXio::pxDataLoaded) PXio::resetStatics();
  (void)MultiCallback::staticClass();
  (void)LoadingState::staticClass();
  (void)PauseSubState::staticClass();
  (void)GameOverSubstate::staticClass();
  (void)HitGraph::staticClass();
  (void)OFLSprite::staticClass();
  (void)ResultsScreen::staticClass();
  (void)LoadReplayState::staticClass();
  (void)LuteboxPause::staticClass();
}

// The list is shorter than the one in bootScreens, and it also takes in VersionCheck and
// DiscordClient, which are not registered there.
void resetScreens() {
  TitleState::resetStatics();
  MainMenuState::resetStatics();
  StoryMenuState::resetStatics();
  FreeplayState::resetStatics();
  OutdatedSubState::resetStatics();
  OptionsMenu::resetStatics();
  // Unlike the boot path, this does not look at pxDataLoaded first.
  PXio::resetStatics();
  VersionCheck::resetStatics();
  DiscordClient::resetStatics();
}

}  // namespace game
