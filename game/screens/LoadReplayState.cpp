/*
 * Lists the files of the replay folder as menu rows, shows the details of the selected one and
 * starts its song. create() builds two parallel lists, actualNames with the file names for loading
 * and controlsStrings with the labels for display, and curSelected indexes both. changeSelection()
 * reads the selected replay again for its details, and startReplay() reads it once more into
 * songSetup(), which carries it over to the play. The week table filled at the start serves only
 * to find the week for the chosen song.
 */
#include "game/screens/LoadReplayState.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/GxG.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Controls.h"
#include "game/data/CoolUtil.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Replay.h"
#include "game/play/SongSetup.h"
#include "game/screens/MenuRows.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/SongRestart.h"
#include "game/screens/ValueText.h"
#include "runtime/Diagnostics.h"
#include "runtime/Utf8.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr double REPLAY_ROW_TOP = 30;
constexpr double REPLAY_ROW_STEP = 70;
constexpr double BG_SCALE = 1.1;
constexpr gx::GxColor BG_TINT = int32_t(0xFFEA71FD);
constexpr gx::GxColor REPLAY_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor REPLAY_BLACK = int32_t(0xFF000000);
const char* const NOT_PLAYABLE = "Cannot be played: the chart was not found.";
const char* const NOT_READABLE = "Cannot be played: the replay cannot be read.";
// A reader's reason is cut to fit the details.
constexpr size_t MAX_REASON_POINTS = 160;

// Null while player one's settings do not exist; update() then reads no input at all.
Controls* replayControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return "[" + out + "]";
}

rt::Ref<gx::GxText> detailText(double y, const std::string& content) {
  rt::Ref<gx::GxText> text = rt::New<gx::GxText>(5, y, 0, content, 12);
  text->scrollFactor->set(0, 0);
  text->setFormat(std::string("VCR OSD Mono"), 16, REPLAY_WHITE, std::string("left"), gx::GxTextBorderStyle::OUTLINE, REPLAY_BLACK);
  return text;
}

}  // namespace

void LoadReplayState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  curSelected = 0;
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

// The error-code overloads keep a missing or locked folder from throwing: the result is then an
// empty list and a trace. If the working directory cannot be found, the folder is taken as a
// relative path. Entries are not filtered by type or extension.
std::vector<std::string> LoadReplayState::replayFiles() {
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  const std::filesystem::path folder = (error ? std::filesystem::path() : cwd) / Replay::FOLDER;
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(folder, error), end;
  if (error) {
    GX_TRACE("The replay folder " + folder.generic_string() + " cannot be read: " + error.message());
    return names;
  }
  for (; it != end; it.increment(error)) {
    if (error) {
      GX_TRACE("The replay folder " + folder.generic_string() + " cannot be read to its end: " + error.message());
      break;
    }
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting gives the rows a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

// Cuts the name at the first "time", wherever it stands, and adds the difficulty in capitals:
// "abc-time123" with a difficulty named "Hard" gives "abc- HARD". A difficulty without a name
// leaves just the space.
std::string LoadReplayState::rowLabel(const std::string& fileName, int32_t difficulty) {
  const size_t time = fileName.find("time");
  const std::string head = time == std::string::npos ? fileName : fileName.substr(0, time);
  return head + " " + rt::toUpperCase(CoolUtil::difficultyFromInt(difficulty).value_or(""));
}

// Length and cut both use the UTF-8 helpers instead of bytes, so a character is not split. A
// reason of 161 points shows its first 160 and the dots; one of 160 is shown whole.
std::string LoadReplayState::unreadableText(const std::string& reason) {
  std::string shown = reason;
  if (rt::utf8::length(shown) > MAX_REASON_POINTS) shown = rt::utf8::slice(shown, 0, MAX_REASON_POINTS) + "...";
  return "Replay Details - \nCannot be read: " + shown + "\n";
}

// Accepts a null record, whose fields then all count as null. "Latest" takes the same version test
// as startReplay(), so the two must stay alike or the details would promise a replay that does not
// start.
std::string LoadReplayState::detailsText(const rt::Ref<rt::Record>& record) {
  const rt::Value version = record ? record->get("replayGameVer") : rt::Value();
  const bool latest = !version.isNull() && valueText(version) == Replay::version;
  return "Replay Details - \nDate Created: " + valueText(record ? record->get("timestamp") : rt::Value()) +
         "\nSong: " + valueText(record ? record->get("songName") : rt::Value()) +
         "\nReplay Version: " + valueText(version) + " (" + (latest ? "Latest" : "OUTDATED not useable!") + ")\n";
}

// The file names must be copied to actualNames before the loop overwrites them with labels. The
// texts must exist before the closing changeSelection(0), which fills in the details of the first
// row.
void LoadReplayState::create() {
  controlsStrings = replayFiles();
  GX_TRACE(joined(controlsStrings));
  fillWeekTable();
  actualNames.clear();
  for (std::string& name : controlsStrings) {
    actualNames.push_back(name);
    // A row shows the difficulty alone: the notes are read when selected.
    const rt::Ref<Replay> rep = Replay::LoadReplayListing(name);
    name = rowLabel(name, rep->readError().empty() ? replayDifficulty(rep->replay()) : -1);
  }
  // The notice row is added to the labels alone, so actualNames stays empty and is shorter than
  // the list on screen. That is why its users check the index first.
  if (controlsStrings.empty()) controlsStrings.emplace_back(NO_REPLAYS);
  addBackground();
  grpControls = rt::New<gx::GxTypedGroup<Alphabet>>();
  add(grpControls);
  for (size_t i = 0; i < controlsStrings.size(); ++i) {
    rt::Ref<Alphabet> row = rt::New<Alphabet>(0, REPLAY_ROW_TOP + REPLAY_ROW_STEP * double(i), controlsStrings[i], true, false);
    row->setIsMenuItem(true);
    row->setTargetY(double(i));
    grpControls->add(row);
  }
  addTexts();
  changeSelection(0);
  MusicBeatState::create();
}

void LoadReplayState::addBackground() {
  rt::Ref<gx::GxSprite> bg = rt::New<gx::GxSprite>();
  bg->loadGraphic(rt::Value(checkedImage("menuDesat")));
  bg->set_color(BG_TINT);
  // The scaled width is cut to whole pixels: 1280 × 1.1 gives 1408. The hitbox is updated ahead of
  // the centring, so that it goes by the enlarged size.
  bg->setGraphicSize(double(int32_t(bg->get_width() * BG_SCALE)));
  bg->updateHitbox();
  bg->screenCenter();
  bg->antialiasing = true;
  add(bg);
}

void LoadReplayState::addTexts() {
  versionShit = detailText(gx::GxG::height - 34,
                           "Replay Loader (ESCAPE TO GO BACK)\nNOTICE!!!! Replays are in a beta stage, and they are "
                           "probably not 100% correct. expect misses and other stuff that isn't there!\n");
  add(versionShit);
  poggerDetails = detailText(34, "Replay Details - \nnone");
  add(poggerDetails);
}

// Content data: the free-play songs outside the story weeks, by the week
// whose assets they use.
void LoadReplayState::fillWeekTable() {
  songs.clear();
  addWeek({"Bipolar", "Static Bloom"}, 1, {"marloX"});
  addWeek({"Bopeebo", "Fresh", "Dad Battle"}, 2, {"dad"});
  addWeek({"Philly Nice", "Blammed"}, 3, {"rook"});
  addWeek({"Milf"}, 4, {"mom-car"});
  addWeek({"Cocoa", "Eggnog", "Winter Horrorland"}, 5, {"parents-christmas", "parents-christmas", "monster-christmas"});
  addWeek({"Senpai", "Roses", "Thorns"}, 6, {"senpai", "senpai-angry", "spirit"});
}

void LoadReplayState::addSong(std::string songName, int32_t week, std::string songCharacter) {
  songs.push_back(rt::New<SongMetadata>(std::move(songName), week, std::move(songCharacter)));
}

// Pairs songs with characters by position. A single character serves the whole week, as num then
// stays at 0; a list that is too short repeats its last entry, so two characters for three songs
// are used as 0, 1, 1. An empty list becomes "bf".
void LoadReplayState::addWeek(std::vector<std::string> songNames, int32_t week,
                              std::vector<std::string> songCharacters) {
  if (songCharacters.empty()) songCharacters.emplace_back("bf");
  size_t num = 0;
  for (std::string& name : songNames) {
    addSong(std::move(name), week, songCharacters[std::min(num, songCharacters.size() - 1)]);
    if (songCharacters.size() != 1) ++num;
  }
}

// The spelling must match the table exactly. An unknown song gives week 0, and if a name stood in
// the table twice the later entry would win.
int32_t LoadReplayState::getWeekNumbFromSong(const std::string& songName) const {
  int32_t week = 0;
  for (const rt::Ref<SongMetadata>& song : songs)
    if (song->songName() == songName) week = song->week();
  return week;
}

// A change of 0 keeps the row but still plays the sound and refreshes the details. The list handed
// to wrapSelection() has at least one row, because create() adds the notice when no file was
// found.
void LoadReplayState::changeSelection(int32_t change) {
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(checkedSound("scrollMenu")), 0.4);
  curSelected = wrapSelection(curSelected, change, int32_t(controlsStrings.size()));
  const std::string name = size_t(curSelected) < actualNames.size() ? actualNames[size_t(curSelected)] : std::string();
  const rt::Ref<Replay> rep = Replay::LoadReplay(name);
  // A file that cannot be read says so, not what the record made for it holds.
  if (poggerDetails)
    poggerDetails->set_text(rep->readError().empty() ? detailsText(rep->replay()) : unreadableText(rep->readError()));
  if (grpControls) updateMenuRows(*grpControls, curSelected);
}

void LoadReplayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  Controls* c = replayControls();
  if (!c) return;
  if (c->get_BACK()) gx::GxG::switchState(rt::New<OptionsMenu>());
  if (c->get_UP_P()) changeSelection(-1);
  if (c->get_DOWN_P()) changeSelection(1);
  if (c->get_ACCEPT() && size_t(curSelected) < controlsStrings.size() &&
      controlsStrings[size_t(curSelected)] != NO_REPLAYS)
    startReplay();
}

// The replay is put into songSetup() before the chart is looked up, and on success it stays there
// for the song that playSingleSong() starts. A replay of another version changes no text here, as
// its details already call it outdated.
void LoadReplayState::startReplay() {
  const std::string name = size_t(curSelected) < actualNames.size() ? actualNames[size_t(curSelected)] : std::string();
  GX_TRACE("loading " + name);
  songSetup().rep = Replay::LoadReplay(name);
  songSetup().loadRep = true;
  const rt::Ref<rt::Record> record = songSetup().rep->replay();
  const rt::Value version = record ? record->get("replayGameVer") : rt::Value();
  rt::Ref<rt::Record> chart;
  if (const std::string& unread = songSetup().rep->readError(); !unread.empty()) {
    GX_TRACE("The replay " + name + " cannot be played: it cannot be read (" + unread + ")");
    if (poggerDetails) poggerDetails->set_text(unreadableText(unread) + NOT_READABLE);
  } else if (!version.isNull() && valueText(version) == Replay::version) {
    const std::string song = replaySongName(record);
    chart = loadSongChart(song, replayDifficulty(record));
    if (chart) return playSingleSong(chart, replayDifficulty(record), getWeekNumbFromSong(song));
    if (poggerDetails) poggerDetails->set_text(poggerDetails->text + NOT_PLAYABLE);
  }
  // Reached only when no song was started: the replay was unreadable, its version did not match or
  // its chart was not found. Clearing both fields keeps a song started later from being taken for
  // this replay.
  songSetup().rep = nullptr;
  songSetup().loadRep = false;
}

// With its default of 0, changeSelection called by name without an argument refreshes the current
// row.
GX_DEFINE_CLASS(LoadReplayState, "game.screens.LoadReplayState") {
  c.field("curSelected", &LoadReplayState::curSelected)
      .field("songs", &LoadReplayState::songs)
      .field("controlsStrings", &LoadReplayState::controlsStrings)
      .field("actualNames", &LoadReplayState::actualNames)
      .field("grpControls", &LoadReplayState::grpControls)
      .field("versionShit", &LoadReplayState::versionShit)
      .field("poggerDetails", &LoadReplayState::poggerDetails)
      .method("update", &LoadReplayState::update)
      .method("create", &LoadReplayState::create)
      .method("addSong", &LoadReplayState::addSong)
      .method("addWeek", &LoadReplayState::addWeek, {rt::Value(), rt::Value(), rt::Value()})
      .method("getWeekNumbFromSong", &LoadReplayState::getWeekNumbFromSong)
      .method("changeSelection", &LoadReplayState::changeSelection, {rt::Value(0)})
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({rt::Value(), rt::Value()});
}

}  // namespace game
