/*
 * Brings up the game data classes in two steps and puts their shared values back for tests.
 * bootData() first calls staticClass() on each class listed, dropping the result because the call
 * is made for its effect, and then runs the initStatics() of five classes. resetData() makes no
 * staticClass() call itself, so it does not stand in for bootData().
 */
#include "game/data/Boot.h"

#include "game/data/Ana.h"
#include "game/data/Analysis.h"
#include "game/data/AssetStore.h"
#include "game/data/Conductor.h"
#include "game/data/ControlEnums.h"
#include "game/data/Controls.h"
#include "game/data/ConvertScore.h"
#include "game/data/CoolUtil.h"
#include "game/data/DiffCalc.h"
#include "game/data/GameDimensions.h"
#include "game/data/HelperFunctions.h"
#include "game/data/Highscore.h"
#include "game/data/IMain.h"
#include "game/data/KeyBinds.h"
#include "game/data/MusicBeatState.h"
#include "game/data/MusicBeatSubstate.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerNotice.h"
#include "game/data/PlayerSettings.h"
#include "game/data/QuillFunctions.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/Section.h"
#include "game/data/Song.h"
#include "game/data/SongMetadata.h"
#include "game/data/StepChart.h"
#include "game/data/TolvaEngineData.h"
#include "game/data/WallClock.h"

namespace game {

void bootData() {
  (void)Paths::staticClass();
  (void)CoolUtil::staticClass();
  (void)HelperFunctions::staticClass();
  (void)GameDimensions::staticClass();
  (void)Song::staticClass();
  (void)Section::staticClass();
  (void)SongMetadata::staticClass();
  (void)Conductor::staticClass();
  (void)IMain::staticClass();
  (void)MusicBeatState::staticClass();
  (void)MusicBeatSubstate::staticClass();
  (void)TolvaEngineData::staticClass();
  (void)PlayStateChangeables::staticClass();
  (void)Ratings::staticClass();
  (void)ConvertScore::staticClass();
  (void)QuillFunctions::staticClass();
  (void)Highscore::staticClass();
  (void)Ana::staticClass();
  (void)Analysis::staticClass();
  (void)Replay::staticClass();
  bootControlEnums();
  (void)SmallNote::staticClass();
  (void)DiffCalc::staticClass();
  (void)SMHeader::staticClass();
  (void)SMMeasure::staticClass();
  (void)SMNote::staticClass();
  (void)SMFile::staticClass();
  (void)KeyBinds::staticClass();
  (void)Controls::staticClass();
  (void)PlayerSettings::staticClass();
  // These come after the whole list above, so no value is made here before the staticClass() calls
  // are done.
  PlayerSettings::initStatics();
  CoolUtil::initStatics();
  Conductor::initStatics();
  Highscore::initStatics();
  Replay::initStatics();
}

void resetData() {
  Conductor::resetStatics();
  Paths::resetStatics();
  // CoolUtil, Replay and PlayerSettings are put back by running their boot step again, so their
  // initStatics() must work on values already in use.
  CoolUtil::initStatics();
  Section::COPYCAT = 0;
  MusicBeatState::currentColor = 0;
  PlayStateChangeables::resetStatics();
  QuillFunctions::resetStatics();
  Highscore::resetStatics();
  Replay::initStatics();
  KeyBinds::resetStatics();
  PlayerSettings::initStatics();
  setWallClockForTests(nullptr);
  // Null empties the installed slot, so current() falls back to kit(). The store returned is
  // dropped here, and a test that still needs its own must hold a reference.
  AssetStore::install(nullptr);
  PlayerNotice::resetForTests();
}

}  // namespace game
