#pragma once
// A replay: the file name inside the replay folder and the replay record, an
// object with the keys of a replay file (in the order they are written):
// "timestamp" (local "YYYY-MM-DD hh:mm:ss"), "noteSpeed", "replayGameVer",
// "songNotes" (per judged note [time, hold length or -1, lane, offset]), "sf"
// (the safe frames played with), "ana" (the key-press analysis),
// "isDownscroll", "songDiff", "songName" and "songJudgements" (one judgement
// per note). A file is one line of compact JSON in "assets/replays/" under
// the working directory.
//
// Replay files come from other players too. Loading opens only a plain file
// name inside the replay folder; a file that cannot be read, is not JSON
// (within the JSON reader's caps) or does not hold an object leaves the
// record as it was, with the diagnostic "failed!" and the reason. A file
// without some keys gives a record without them: read the record through
// ReplayView. Saving never raises into the end of a song: when the file
// cannot be written (a full disk), one diagnostic line and a notice on the
// player's screen say so with the reason, and the record is kept.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Analysis.h"
#include "platform/json/JsonReader.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Replay : public rt::Object {
  GX_CLASS(Replay, rt::Object)
 public:

 public:
  static constexpr const char* FOLDER = "assets/replays/";
  static constexpr const char* EXTENSION = ".tolvaReplay";

  // The format version, "1.2" (made by the module's start-up).
  static std::string version;
  static void initStatics();

  // The file's name in the replay folder, and the record read from it or
  // made for it.
  const std::string& path() const { return path_; }
  const rt::Ref<rt::Record>& replay() const { return replay_; }
  // Why the last read of the file failed; empty when it was read (or none
  // was tried). A record that was not read is the one made for it.
  const std::string& readError() const { return readError_; }

  // Keeps the path; the record is the default one: "songName" "No Song
  // Found", "songDiff" 1, "noteSpeed" 1.5, no downscroll, no notes, the
  // current date and safe frames, an empty analysis.
  void construct(std::string path);

  static rt::Ref<Replay> LoadReplay(const std::string& path);
  // The replay as a list row needs it: the record holds only "songName"
  // and "songDiff" (those the file has), read with the lines LoadReplay
  // writes; the notes of a large file are checked, never built.
  static rt::Ref<Replay> LoadReplayListing(const std::string& path);
  // At the end of a song that was not a replay: writes the file under a new
  // name (the path becomes it) and takes the written record back, with "ana"
  // the live analysis given.
  void SaveReplay(rt::Ref<rt::Array> notes, std::vector<std::string> judgements, rt::Ref<Analysis> analysis);
  void LoadFromJSON();

  struct Read {
    rt::Ref<rt::Record> record;
    std::string error;  // empty on success
  };
  // The text of a replay file as a record, never raising.
  static Read readRecord(std::string_view text);

 private:
  static std::string folderPath();
  // With keys, the record holds only those of the file's entries.
  static Read readFile(const std::string& name, const std::vector<std::string_view>* keys = nullptr);
  static Read recordOf(platform::JsonReader::Result parsed);
  void loadFromFile(const std::vector<std::string_view>* keys);
  static rt::Ref<Replay> load(const std::string& path, const std::vector<std::string_view>* keys);
  static rt::Ref<rt::Record> newRecord(rt::Ref<rt::Array> notes, std::vector<std::string> judgements,
                                       rt::Ref<Analysis> analysis);

  std::string path_;
  rt::Ref<rt::Record> replay_;
  std::string readError_;
};

}  // namespace game
