#include "game/data/Boot.h"

#include "game/data/AssetStore.h"
#include "game/data/Conductor.h"
#include "game/data/CoolUtil.h"
#include "game/data/GameDimensions.h"
#include "game/data/HelperFunctions.h"
#include "game/data/IMain.h"
#include "game/data/MusicBeatState.h"
#include "game/data/MusicBeatSubstate.h"
#include "game/data/Paths.h"
#include "game/data/Section.h"
#include "game/data/Song.h"
#include "game/data/SongMetadata.h"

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
  CoolUtil::initStatics();
  Conductor::initStatics();
}

void resetData() {
  Conductor::resetStatics();
  Paths::resetStatics();
  CoolUtil::initStatics();
  Section::COPYCAT = 0;
  MusicBeatState::currentColor = 0;
  AssetStore::install(nullptr);
}

}  // namespace game
