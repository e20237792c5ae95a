#pragma once
// Free play: one letter row per song of the song list with its health icon,
// the best score, combo rank, difficulty name and rating of the selection,
// and the selected song's instrumental fading in as a preview. Accept hands
// the chart to the play state outside story mode; BACK returns to a new main
// menu. Every chart of every listed song is loaded on every visit, in the
// game's form only (its record is read when it is played).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/data/Song.h"
#include "game/data/SongMetadata.h"
#include "game/play/HealthIcon.h"
#include "game/screens/Alphabet.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace game {

class FreeplayState : public MusicBeatState {
  GX_CLASS(FreeplayState, MusicBeatState)
 public:
  // Song name (as listed) to an array of three chart slots (easy, normal,
  // hard), each a Song made of the chart in the game's form; a slot whose
  // chart failed to load holds null.
  static rt::Ref<rt::StringMap> songData;
  static void resetStatics();
  // Loads the chart of one difficulty into its slot of list; a failure
  // leaves the slot empty.
  static void loadDiff(int32_t diff, const std::string& format, const std::string& name, rt::Ref<rt::Array> list);
  // One list line: "name[:character[:week]]", fields untrimmed.
  static rt::Ref<SongMetadata> parseListLine(const std::string& line);

  void construct();
  void create() override;
  // The images its creation loads, decoded ahead of the switch.
  void imagesAhead(std::vector<std::string>& ids) const override;
  void update(double elapsed) override;
  void changeSelection(int32_t change = 0);
  void changeDiff(int32_t change = 0);
  void addSong(std::string songName, int32_t week, std::string songCharacter);
  void addWeek(std::vector<std::string> songNames, int32_t week, std::vector<std::string> songCharacters);

  // The chart in the selected song's slot of the selected difficulty, or null.
  rt::Ref<Song> selectedChart() const;
  // The line that tells why the selected chart cannot be played (null
  // until one was asked for).
  const rt::Ref<gx::GxText>& loadErrorText() const { return loadErrorText_; }

 private:
  void loadSongList();
  void addRows();
  void addTexts();
  void refreshScore();
  void easeScore();
  void readInput();
  void accept();
  // The selected slot's load failure (or this reason), on the screen.
  void showLoadError(const std::string& reason = "");
  // Loads one slot; gives the loader's error, or empty.
  static std::string loadChart(int32_t diff, const std::string& format, const std::string& name, rt::Array& list);

  // Per listed song, per difficulty: why its chart did not load (empty: it did).
  std::vector<std::array<std::string, 3>> loadErrors_;
  rt::Ref<gx::GxText> loadErrorText_;
  rt::Ref<gx::GxSprite> loadErrorBG_;  // its backdrop, under the score panel

  std::vector<rt::Ref<SongMetadata>> songs;
  int32_t curSelected = 0;
  int32_t curDifficulty = 1;
  rt::Ref<gx::GxText> scoreText;
  rt::Ref<gx::GxText> comboText;
  rt::Ref<gx::GxText> diffText;
  rt::Ref<gx::GxText> diffCalcText;
  int32_t lerpScore = 0;
  int32_t intendedScore = 0;
  std::string combo;
  rt::Ref<gx::GxTypedGroup<Alphabet>> grpSongs;
  std::vector<rt::Ref<HealthIcon>> iconArray;
};

}  // namespace game
