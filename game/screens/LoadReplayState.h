#pragma once
// The list of the recorded replays in the replay folder, with the details
// of the selected one; accept plays it (an outdated one, or one whose chart
// cannot be loaded, stays on the list), back returns to the options screen.
// Every listed file is loaded once to label its row and again on each move.
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/data/SongMetadata.h"
#include "game/screens/Alphabet.h"

namespace game {

class LoadReplayState : public MusicBeatState {
  GX_CLASS(LoadReplayState, MusicBeatState)
 public:
  static constexpr const char* NO_REPLAYS = "No Replays...";

  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);
  void update(double elapsed) override;
  void create() override;

  void addSong(std::string songName, int32_t week, std::string songCharacter);
  // A missing character list counts as ["bf"]; one entry serves every song.
  void addWeek(std::vector<std::string> songNames, int32_t week, std::vector<std::string> songCharacters);
  // The week of the last table entry of that name (exact match), else 0.
  int32_t getWeekNumbFromSong(const std::string& songName) const;
  void changeSelection(int32_t change = 0);

  // The names in the replay folder in code order; a folder that cannot be
  // read is an empty list (one line).
  static std::vector<std::string> replayFiles();
  // The row of a file: its name before the first "time", a blank and the
  // difficulty in capitals (none outside 0-2).
  static std::string rowLabel(const std::string& fileName, int32_t difficulty);
  // "Replay Details - " and the record's date, song and version with its status.
  static std::string detailsText(const rt::Ref<rt::Record>& record);
  // The details of a file that cannot be read: the reader's reason.
  static std::string unreadableText(const std::string& reason);

 private:
  void fillWeekTable();
  void addBackground();
  void addTexts();
  void startReplay();

  int32_t curSelected = 0;
  std::vector<rt::Ref<SongMetadata>> songs;  // the week table
  std::vector<std::string> controlsStrings;
  std::vector<std::string> actualNames;
  rt::Ref<gx::GxTypedGroup<Alphabet>> grpControls;
  rt::Ref<gx::GxText> versionShit;
  rt::Ref<gx::GxText> poggerDetails;
};

}  // namespace game
