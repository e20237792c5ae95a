/*
 * Handles the option rows that lead elsewhere: one opens a sub-state over the options screen, the
 * others switch the whole state. The offset test also loads a chart and fills the shared song
 * setup before it switches, so a failed load leaves that setup untouched.
 */
#include "game/screens/ScreenOptions.h"

#include "engine/core/GxG.h"
#include "game/data/Highscore.h"
#include "game/data/Song.h"
#include "game/play/SongSetup.h"
#include "game/screens/GameplayCustomizeState.h"
#include "game/screens/KeyBindMenu.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/OptionsMenu.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

namespace {


}  // namespace

void DFJKOption::construct(rt::Ref<Controls> controls0) {
  Option::construct();
  controls = std::move(controls0);
}

// Without a live options screen there is nothing to open over, and the press does nothing.
bool DFJKOption::press() {
  if (OptionsMenu::instance) OptionsMenu::instance->openSubState(rt::New<KeyBindMenu>());
  return false;
}

void CustomizeGameplay::construct(std::string description0) { constructWith(std::move(description0)); }

bool CustomizeGameplay::press() {
  GX_TRACE("switch");
  gx::GxG::switchState(rt::New<GameplayCustomizeState>());
  return false;
}

void ReplayOption::construct(std::string description0) { constructWith(std::move(description0)); }

// Makes the replay list state directly, with no lookup by name.
bool ReplayOption::press() {
  GX_TRACE("switch");
  gx::GxG::switchState(rt::New<LoadReplayState>());
  return false;
}

void OffsetMenu::construct(std::string description0) { constructWith(std::move(description0)); }

bool OffsetMenu::press() {
  GX_TRACE("switch");
  rt::Ref<rt::Record> chart;
  // Loaded before any setup field is written: on an rt::Error the press ends here with the old
  // song and mode still in place.
  try {
    chart = Song::loadFromJson(Highscore::formatSong("Tutorial", 1), "Tutorial");
  } catch (const rt::Error& e) {
    GX_TRACE("No offset test: " + e.value().toString());
    return false;
  }
  songSetup().setSong(chart);
  songSetup().isStoryMode = false;
  songSetup().storyDifficulty = 0;
  songSetup().storyWeek = 0;
  // Marks the run as an offset test; like the fields above, it is set before the play state is
  // made.
  songSetup().offsetTesting = true;
  GX_TRACE("CUR WEEK" + rt::intToString(songSetup().storyWeek));
  gx::GxG::switchState(LoadingState::getNextState(newPlayState()));
  return false;
}

// The registered default arguments let each row be constructed without any: null controls here, an
// empty description for the others.
GX_DEFINE_CLASS(DFJKOption, "game.screens.DFJKOption") {
  c.field("controls", &DFJKOption::controls).constructor<rt::Ref<Controls>>({rt::Value()});
}
GX_DEFINE_CLASS(CustomizeGameplay, "game.screens.CustomizeGameplay") {
  c.constructor<std::string>({rt::Value(std::string())});
}
GX_DEFINE_CLASS(ReplayOption, "game.screens.ReplayOption") { c.constructor<std::string>({rt::Value(std::string())}); }
GX_DEFINE_CLASS(OffsetMenu, "game.screens.OffsetMenu") { c.constructor<std::string>({rt::Value(std::string())}); }

}  // namespace game
