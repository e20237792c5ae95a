// Song generation and the music: the song's offset file is read or created,
// the vocals are loaded, the chart's notes become the lanes' waiting notes,
// the record of the run gets its room; and the instrumental and vocals are
// started and kept together on the song clock. The lanes make the strum
// arrows (NoteLanesStrums.cpp).
#include <cstdint>
#include <string>

#include "engine/core/GxG.h"
#include "game/data/Conductor.h"
#include "game/data/SavedSetting.h"
#include "game/data/SongFolder.h"
#include "game/play/ByName.h"
#include "game/play/GlobalVideo.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/SongSetup.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace game {

void PlayState::generateSong(std::string) {
  const Chart& chart = songSetup().chart();
  Conductor::changeBPM(chart.bpm);
  curSong_ = chart.songName();
  const std::string folder = songFolder(curSong_);
  clock_->loadVocals(curSong_, chart.needsVoices);
  SongClock::songOffset = readOrCreateOffsetFile(folder, SongClock::songOffset);
  lanes_->generate(chart);
  reserveForPlay();
}

void PlayState::generateStaticArrows(int32_t player) { lanes_->makeStrums(player); }

void PlayState::reserveForPlay() {
  // Each player note and piece is judged once, hit or missed: one replay
  // entry and judgement each; a head also stamps the notes-per-second count
  // and is pressed about once. Every held piece may be clipped.
  const NoteLanes::Counts counts = lanes_->waitingCounts();
  lanes_->reserveClipRects(counts.pieces);
  score_->reserve(counts.judged, counts.heads, songSetup().loadRep);
}

void PlayState::startSong() {
  clock_->start(songSetup().chart().songName(), rt::Ref<rt::Function>(rt::field(rt::Value(this), "endSong").as<rt::Function>()));
  if (savedFlag("songPosition")) hud_->showSongLength(clock_->songLength());
  stage_->songStarts();
  if (stage_->usingVideo()) callByName(GlobalVideo::get(), "resume");
  stage_->sendPresence();
}

void PlayState::resyncVocals() {
  clock_->resync();
  stage_->sendPresence();
}

}  // namespace game
