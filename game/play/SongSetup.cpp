/*
 * Keeps the program's single set-up, where the record and the chart made from it are replaced
 * together.
 */
#include "game/play/SongSetup.h"

#include "game/data/ChartReader.h"
#include "game/data/Replay.h"
#include "runtime/Record.h"

namespace game {

SongSetup& songSetup() {
  static SongSetup setup;
  return setup;
}

const Chart& SongSetup::chart() const {
  static const Chart none;
  return chart_ ? *chart_ : none;
}

void SongSetup::setSong(rt::Ref<rt::Record> song) {
  // Checked before either member changes: if the reader raises, the old record and its chart both
  // stay.
  std::shared_ptr<const Chart> chart = song ? ChartReader::check(*song, "", true).chart : nullptr;
  song_ = std::move(song);
  chart_ = std::move(chart);
}

void resetSongSetup() { songSetup() = SongSetup{}; }

rt::Ref<rt::Record> setUpSongRecord() { return songSetup().song(); }

rt::Ref<rt::Record> setSetUpSongRecord(rt::Ref<rt::Record> song) {
  songSetup().setSong(std::move(song));
  return songSetup().song();
}

}  // namespace game
