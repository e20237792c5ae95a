#pragma once
// A chart in the game's own form: what the play state, the song clock and
// the screens read of one song at one difficulty, every field converted
// once, by the one reader (ChartReader.h). The chart file's record, read
// by name, stays beside it for the song's script and the chart editor.
//
// A field the file lacks (or holds null) is missing here too where a
// reader tells missing from empty (the stage, the girlfriend and the note
// style fall back by story week); numbers and flags the file lacks read
// as 0 and false.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One entry of a section's "sectionNotes": a list of numbers read by place.
struct ChartNote {
  double time = 0;    // item 0: ms from the start of the song track
  double lane = 0;    // item 1: 0-3 the section's singer's lanes, 4-7 the other's
  double length = 0;  // item 2: the hold in ms, 0 a tap
  // Item 2 is there (the difficulty estimate counts only notes that have it).
  bool hasLength = false;
  // The entry's place in its section's list (lines name notes by it).
  int32_t entry = 0;

  bool operator==(const ChartNote&) const = default;
};

struct ChartSection {
  std::vector<ChartNote> notes;
  bool mustHitSection = false;  // lanes 0-3 are the player's
  int32_t lengthInSteps = 0;
  std::optional<double> bpm;  // the tempo the section changes to, when it does
  bool changeBPM = false;
  bool altAnim = false;
  int32_t typeOfSection = 0;

  bool operator==(const ChartSection&) const = default;
};

struct Chart {
  std::optional<std::string> song;
  double bpm = 0;
  bool needsVoices = false;
  std::optional<double> speed;  // the scroll speed (1 normal); missing reads as 0
  std::optional<std::string> player1;
  std::optional<std::string> player2;
  std::optional<std::string> gfVersion;
  std::optional<std::string> noteStyle;
  std::optional<std::string> stage;
  bool validScore = false;
  // Every element of "notes", in order (section i covers steps 16 i to
  // 16 i + 15); one that is not a section reads as an empty one.
  std::vector<ChartSection> sections;

  // The song's name ("" when missing).
  const std::string& songName() const;
  // A text field's value, "" when missing.
  static const std::string& text(const std::optional<std::string>& field);
  // The section of a step (step / 16, cut toward zero when `truncate`, else
  // floored), or null past either end.
  const ChartSection* sectionAt(int32_t step, bool truncate = false) const;
  size_t noteCount() const;

  bool operator==(const Chart&) const = default;
};

}  // namespace game
