/*
 * Builds the record of a finished song, writes it as JSON under a new name and reads replay files
 * back. SaveReplay runs newRecord, the JSON writer and the atomic write, then loads the file
 * again; LoadReplay and LoadReplayListing construct a default record and load over it. Both ways
 * meet in loadFromFile, which reads the file named by path_ and replaces replay_ only on success.
 * readFile hands its failures back as text in Read, and loadFromFile keeps that text for
 * readError.
 */
#include "game/data/Replay.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "game/data/ChartReader.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateStatics.h"
#include "game/data/PlayerNotice.h"
#include "game/data/ReplayFileName.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Date.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace game {

// Empty until initStatics runs. construct and newRecord copy it into "replayGameVer", so it has to
// be set before either is used.
std::string Replay::version;

namespace {

// A name that stays inside the replay folder: no folder part, not the
// folder itself or its parent.
bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length keeps the NUL character in the set; taken from the literal alone, the view
  // would end before it. "../x" is refused for its slash, while "a..b" passes.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// "noteSpeed": the "scrollSpeed" setting when it is a number above 1 (1
// means the chart's own), else the chart's "speed".
rt::Value noteSpeed(const Chart& chart) {
  rt::Value speed = savedSetting("scrollSpeed");
  // A setting of 2.5 is recorded as it is; a setting of 1 falls through to the chart's speed, or
  // to null when the chart has none.
  if (speed.isNumber() && speed.asNumber() > 1) return speed;
  return chart.speed ? rt::Value(*chart.speed) : rt::Value();
}

rt::Value chartSongName(const Chart& chart) { return chart.song ? rt::Value(*chart.song) : rt::Value(); }

std::string textOf(const rt::Value& v) { return v.isString() ? v.asString() : v.toString(); }

}  // namespace

void Replay::initStatics() { version = "1.2"; }

void Replay::construct(std::string replayPath) {
  path_ = std::move(replayPath);
  replay_ = rt::newRecord();
  // These defaults are what a caller still finds in the record when the file cannot be loaded.
  replay_->set("songName", rt::Value("No Song Found"));
  replay_->set("songDiff", rt::Value(1));
  replay_->set("noteSpeed", rt::Value(1.5));
  replay_->set("isDownscroll", rt::Value(false));
  replay_->set("songNotes", rt::Value(rt::newArray()));
  replay_->set("songJudgements", rt::Value(rt::newArray()));
  replay_->set("replayGameVer", rt::Value(version));
  replay_->set("timestamp", rt::Value(rt::Date::fromTime(wallClockMs())));
  replay_->set("sf", rt::Value(Conductor::safeFrames));
  replay_->set("ana", rt::Value(rt::New<Analysis>()));
}

rt::Ref<Replay> Replay::LoadReplay(const std::string& replayPath) { return load(replayPath, nullptr); }

rt::Ref<Replay> Replay::LoadReplayListing(const std::string& replayPath) {
  // Passed by pointer through load down to readFile and not kept by the replay, so a local list
  // lives long enough.
  const std::vector<std::string_view> listed = {"songName", "songDiff"};
  return load(replayPath, &listed);
}

rt::Ref<Replay> Replay::load(const std::string& replayPath, const std::vector<std::string_view>* keys) {
  auto rep = rt::New<Replay>(replayPath);
  // A failed read does not show in the result: the replay is returned all the same, and the caller
  // has to look at readError.
  rep->loadFromFile(keys);
  GX_TRACE("basic replay data:\nSong Name: " + rep->replay_->get("songName").toString() +
           "\nSong Diff: " + rep->replay_->get("songDiff").toString());
  return rep;
}

rt::Ref<rt::Record> Replay::newRecord(rt::Ref<rt::Array> notes, std::vector<std::string> judgements,
                                      rt::Ref<Analysis> analysis) {
  auto judged = rt::newArray();
  judged->items.reserve(judgements.size());
  for (std::string& j : judgements) judged->push(rt::Value(std::move(j)));
  // Only the chart's head is read, as the speed and the song name are all the record takes from
  // it.
  const Chart chart = ChartReader::readHead(playStateStatic("SONG"));
  auto record = rt::newRecord();
  // The order of these calls is the order of the keys in the file.
  record->set("timestamp", rt::Value(rt::Date::fromTime(wallClockMs())));
  record->set("noteSpeed", noteSpeed(chart));
  record->set("replayGameVer", rt::Value(version));
  record->set("songNotes", rt::Value(notes));
  record->set("sf", rt::Value(Conductor::safeFrames));
  record->set("ana", rt::Value(analysis));
  record->set("isDownscroll", savedSetting("downscroll"));
  record->set("songDiff", rt::Value(playStateCount("storyDifficulty")));
  record->set("songName", chartSongName(chart));
  record->set("songJudgements", rt::Value(judged));
  return record;
}

void Replay::SaveReplay(rt::Ref<rt::Array> notes, std::vector<std::string> judgements, rt::Ref<Analysis> analysis) {
  // The notes and judgements are moved, but analysis is passed as a copy of the reference because
  // the last step needs it again.
  rt::Ref<rt::Record> record = newRecord(std::move(notes), std::move(judgements), analysis);
  std::string text;
  std::string why;
  // An error from the writer becomes the reason in why, so it does not leave this method and the
  // file write below is skipped.
  try {
    text = platform::JsonWriter::write(rt::Value(record));
  } catch (const rt::Error& e) {
    why = e.what();
  }
  // What stays in memory when the file is not written: the record as a file
  // would give it back, but with the live analysis.
  record->set("timestamp", rt::Value(record->get("timestamp").toString()));
  // Set before the file is written, so after a failed write the replay holds this song's record
  // while path_ keeps its earlier name.
  replay_ = record;
  const std::string name = replayFileName(textOf(record->get("songName")), wallClockMs());
  // The last why.empty() is reached only when the write failed without naming a reason. Filling
  // one in lets the test below go by why alone.
  if (why.empty() && !platform::writeFileAtomically(folderPath() + name, text, &why) && why.empty())
    why = "the write failed";
  if (!why.empty()) {
    // Only this replay is lost: the other files, the best score and the
    // settings are written on their own.
    GX_TRACE("Could not write the replay " + folderPath() + name + ": " + why);
    PlayerNotice::post("The replay of this song could not be saved (" + why + ").");
    return;
  }
  path_ = name;
  // Reads the file just written through path_, which therefore has to be set first. If that read
  // fails, the record set above stays.
  LoadFromJSON();
  // The record read back holds "ana" as parsed JSON data, so the live object is put in its place.
  replay_->set("ana", rt::Value(analysis));
}

void Replay::LoadFromJSON() { loadFromFile(nullptr); }

void Replay::loadFromFile(const std::vector<std::string_view>* keys) {
  GX_TRACE("loading " + folderPath() + path_ + " replay...");
  Read read = readFile(path_, keys);
  // Copied before the test, so a successful read clears the error of an earlier one.
  readError_ = read.error;
  if (!read.error.empty()) {
    GX_TRACE("failed!\n" + read.error);
    return;
  }
  replay_ = read.record;
}

Replay::Read Replay::readRecord(std::string_view text) { return recordOf(platform::JsonReader::read(text)); }

Replay::Read Replay::recordOf(platform::JsonReader::Result parsed) {
  if (!parsed.ok()) return {nullptr, parsed.error};
  auto* record = parsed.value.as<rt::Record>();
  if (!record) return {nullptr, "the replay is not a JSON object"};
  // The returned Read takes its own reference to the record before parsed, which also holds it,
  // goes away.
  return {record, {}};
}

Replay::Read Replay::readFile(const std::string& name, const std::vector<std::string_view>* keys) {
  const std::string cannotRead = "cannot read the replay file " + name;
  // Checked before the name is joined to the folder, so a refused name never reaches the file
  // system.
  if (!isPlainFileName(name)) return {nullptr, cannotRead};
  const std::filesystem::path file = folderPath() + name;
  std::error_code error;
  // The overload with an error code reports trouble without throwing; a directory or a missing
  // file ends here too.
  if (!std::filesystem::is_regular_file(file, error)) return {nullptr, cannotRead};
  const auto size = std::filesystem::file_size(file, error);
  // Has to come before the size test: on failure file_size returns the largest value of its type,
  // which would be reported as "too large".
  if (error) return {nullptr, cannotRead};
  // The reader refuses it anyway; a huge file is not read into memory first.
  if (size > platform::JsonReader::MAX_BYTES) return {nullptr, "too large"};
  // Straight into a string of the file's size: a list reads every replay.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, cannotRead};
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(size));
  // The file may have become shorter since its size was taken; cutting the text to the bytes read
  // drops the zero padding. Such a short read does not set bad(), so the text still goes to the
  // parser.
  text.resize(size_t(in.gcount()));
  if (in.bad()) return {nullptr, cannotRead};
  return keys ? recordOf(platform::JsonReader::readKeys(text, *keys)) : readRecord(text);
}

std::string Replay::folderPath() {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  std::string folder = error ? std::string() : cwd.generic_string();
  // A root directory already ends in a slash: "/" gives "/assets/replays/", and "/game" gives
  // "/game/assets/replays/". When the working directory cannot be found, the path stays relative.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + FOLDER;
}

GX_DEFINE_CLASS(Replay, "game.data.Replay") {
  c.field("path", &Replay::path_)
      .field("replay", &Replay::replay_)
      .method("SaveReplay", &Replay::SaveReplay)
      .method("LoadFromJSON", &Replay::LoadFromJSON)
      .staticField("version", &Replay::version)
      .staticMethod("LoadReplay", &Replay::LoadReplay)
      .constructor<std::string>();
}

}  // namespace game
