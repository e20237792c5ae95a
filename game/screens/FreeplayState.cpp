/*
 * Lists the songs of a text file, loads each one's three charts up front, and lets the player pick
 * a song and difficulty to play. Songs, rows, icons and load errors are kept apart but share one
 * index, so they must stay in step. A change of selection or difficulty refreshes the target
 * score, combo and rating, while each update eases the shown score and fades in the song's
 * preview. Accepting reads the chart again, fills the shared song setup and switches state; a
 * chart that cannot be loaded shows its reason on the screen instead.
 */
#include "game/screens/FreeplayState.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/core/GxG.h"
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Controls.h"
#include "game/data/CoolUtil.h"
#include "game/data/DiffCalc.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Song.h"
#include "game/play/DiscordClient.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuRows.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/SongLoadError.h"
#include "game/screens/SongNames.h"
#include "game/screens/ValueText.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TextCase.h"
#include "platform/assets/Assets.h"

namespace game {

namespace {

constexpr int32_t DIFFICULTIES = 3;
constexpr double ROW_STEP = 70;
constexpr double ROW_TOP = 30;
constexpr double PREVIEW_TARGET = 0.7;
// Volume gained per second, so a preview needs about 1.4 seconds to climb from silence to its
// target.
constexpr double PREVIEW_RISE = 0.5;
constexpr double SCORE_EASE = 0.4;
constexpr int32_t SCORE_SNAP = 10;
constexpr double UNSELECTED_ALPHA = 0.6;
constexpr const char* FONT = "assets/fonts/vcr.ttf";
// The score panel: from 6 px left of the score line to the right edge.
constexpr double PANEL_LEFT = 0.7;  // of the width, less 6 px
constexpr double PANEL_HEIGHT = 105;
constexpr double PANEL_ALPHA = 0.6;
// A refused chart's message: under the score panel, on a backdrop of its
// own, clear of the rows (which glide through the rest of the screen, the
// bottom included).
constexpr int32_t LOAD_ERROR_SIZE = 16;
constexpr double LOAD_ERROR_MARGIN = 6;

Controls* controls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

// Empty fields are kept: "a::b" gives three, and an empty line gives one empty field. The result
// therefore has at least one entry, which parseListLine relies on.
std::vector<std::string> splitColons(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(':', start);
    out.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The estimate of a chart; an empty slot, or one the estimate has no number
// for (no notes for the player), rates 0.
double rating(const Song* song) {
  if (!song || !song->madeOf()) return 0;
  const double d = DiffCalc::CalculateDiff(*song->madeOf());
  return std::isfinite(d) ? d : 0;
}

}  // namespace

// Keyed by song name, each value being an array of three slots indexed by difficulty. It is
// static, so it outlasts a single visit to the screen.
rt::Ref<rt::StringMap> FreeplayState::songData = rt::New<rt::StringMap>();

void FreeplayState::resetStatics() { songData = rt::New<rt::StringMap>(); }

// "Name:dad:3" gives the song Name with the character dad in week 3. A line with only a name gets
// "bf" and week 0, and a week that does not parse also becomes 0.
rt::Ref<SongMetadata> FreeplayState::parseListLine(const std::string& line) {
  const std::vector<std::string> fields = splitColons(line);
  const std::string character = fields.size() > 1 ? fields[1] : std::string("bf");
  const int32_t week = fields.size() > 2 ? rt::parseInt(fields[2]).value_or(0) : 0;
  return rt::New<SongMetadata>(fields[0], week, character);
}

// The form registered for calls by name: a null list does nothing, and the failure text is
// dropped.
void FreeplayState::loadDiff(int32_t diff, const std::string& format, const std::string& name,
                             rt::Ref<rt::Array> list) {
  if (list) loadChart(diff, format, name, *list);
}

// Returns an empty string on success and the exception's text on failure. A failure comes before
// the slot is written, so the slot keeps what it held.
std::string FreeplayState::loadChart(int32_t diff, const std::string& format, const std::string& name,
                                     rt::Array& list) {
  try {
    // The game's form only, straight from the text: the record is read
    // when the chart is played.
    list.set(diff, rt::Value(Song::of(Song::loadChart(Highscore::formatSong(format, diff), name))));
    return {};
  } catch (const std::exception& e) {
    // A missing or broken chart leaves its slot empty; the song stays
    // listed, and its one line names the file and the reason.
    GX_TRACE(e.what());
    return e.what();
  }
}

void FreeplayState::construct() { MusicBeatState::construct(); }

// Adds one entry to songs and one to loadErrors_ per line, which lets showLoadError find a reason
// by song index. A list that cannot be read leaves both as they were, and the screen opens without
// songs.
void FreeplayState::loadSongList() {
  const std::string path = Paths::txt("freeplaySonglist");
  std::vector<std::string> lines;
  try {
    lines = CoolUtil::coolTextFile(path);
  } catch (const std::exception& e) {
    GX_TRACE(std::string("No song list: ") + e.what());
    return;
  }
  // An empty file is no song, not one song without a name.
  if (lines.size() == 1 && lines[0].empty()) return;
  for (const std::string& line : lines) {
    rt::Ref<SongMetadata> song = parseListLine(line);
    songs.push_back(song);
    const std::string base = songScoreKey(song->songName());
    // All three slots exist as null before loading, so a failed difficulty reads as no chart.
    rt::Ref<rt::Array> list = rt::newArray({rt::Value(), rt::Value(), rt::Value()});
    std::array<std::string, DIFFICULTIES>& errors = loadErrors_.emplace_back();
    for (int32_t diff = 0; diff < DIFFICULTIES; ++diff) errors[size_t(diff)] = loadChart(diff, base, song->songName(), *list);
    // Two lines with the same song name share this key, and the later one's charts replace the
    // earlier one's.
    songData->set(song->songName(), rt::Value(list));
    GX_TRACE("loaded diffs for " + song->songName());
  }
}

// Makes one row and one icon per song, in the order of songs, because changeSelection uses the
// song index for both. Row 2 starts at 30 + 70 * 2 = 170. The icons join the state itself, and
// each follows its row as a tracker.
void FreeplayState::addRows() {
  grpSongs = rt::New<gx::GxTypedGroup<Alphabet>>();
  add(grpSongs);
  for (size_t i = 0; i < songs.size(); ++i) {
    auto row = rt::New<Alphabet>(0, ROW_TOP + ROW_STEP * double(i), songs[i]->songName(), true, false);
    row->setIsMenuItem(true);
    row->setTargetY(double(i));
    grpSongs->add(row);
    auto icon = rt::New<HealthIcon>(songs[i]->songCharacter());
    icon->setSprTracker(row);
    iconArray.push_back(icon);
    add(icon);
  }
}

void FreeplayState::addTexts() {
  // Created first because the other texts and the backdrop take their place or font from it, yet
  // added last.
  scoreText = rt::New<gx::GxText>(gx::GxG::width * PANEL_LEFT, 5, 0, std::string(), 32);
  scoreText->setFormat(std::string(FONT), 32, gx::GxColor::WHITE, std::string("right"));
  auto backdrop = rt::New<gx::GxSprite>(scoreText->x - 6, 0);
  // At a width of 1280 the panel starts at 890 and is 448 wide, which carries it past the right
  // edge.
  backdrop->makeGraphic(int32_t(gx::GxG::width * 0.35), int32_t(PANEL_HEIGHT), gx::GxColor(int32_t(0xFF000000)));
  backdrop->set_alpha(PANEL_ALPHA);
  add(backdrop);
  diffText = rt::New<gx::GxText>(scoreText->x, scoreText->y + 36, 0, std::string(), 24);
  diffText->set_font(scoreText->get_font());
  add(diffText);
  diffCalcText = rt::New<gx::GxText>(scoreText->x, scoreText->y + 66, 0, std::string(), 24);
  diffCalcText->set_font(scoreText->get_font());
  add(diffCalcText);
  comboText = rt::New<gx::GxText>(diffText->x + 100, diffText->y, 0, std::string(), 24);
  comboText->set_font(diffText->get_font());
  add(comboText);
  add(scoreText);
}

// Appends to the ids given, without clearing them. The background is the one create draws, so a
// change there belongs here too.
void FreeplayState::imagesAhead(std::vector<std::string>& ids) const {
  ids.push_back(Paths::image("menuBGBlue"));
  ids.push_back(Paths::image("alphabet"));
  ids.push_back(Paths::getPath("images/iconGrid.png", platform::AssetType::IMAGE));
}

// The list must be loaded before the rows are built from it, and the texts must exist before the
// two change calls write to them. Those calls pass 0 to fill in the first selection without moving
// it.
void FreeplayState::create() {
  loadSongList();
  DiscordClient::changePresence("In the Freeplay Menu", "");
  add(rt::New<gx::GxSprite>(0, 0, rt::Value(checkedImage("menuBGBlue"))));
  addRows();
  addTexts();
  changeSelection(0);
  changeDiff(0);
  MusicBeatState::create();
}

// Gives null for an empty list, an index out of range or a slot without a chart, so callers need
// just one check.
rt::Ref<Song> FreeplayState::selectedChart() const {
  if (songs.empty() || curSelected < 0 || size_t(curSelected) >= songs.size()) return nullptr;
  auto* list = dynamic_cast<rt::Array*>(songData->get(songs[size_t(curSelected)]->songName()).asObject());
  if (!list) return nullptr;
  return rt::Ref<Song>(dynamic_cast<Song*>(list->get(curDifficulty).asObject()));
}

// Clears a message left by an earlier refusal, since it belonged to the previous choice. Only the
// target score is set here; easeScore moves the shown number towards it.
void FreeplayState::refreshScore() {
  if (loadErrorText_) loadErrorText_->set_text(std::string());
  if (loadErrorBG_) loadErrorBG_->set_visible(false);
  if (songs.empty()) {
    intendedScore = 0;
    combo.clear();
    diffCalcText->set_text(std::string());
    return;
  }
  const std::string key = songScoreKey(songs[size_t(curSelected)]->songName());
  intendedScore = Highscore::getScore(key, curDifficulty);
  combo = Highscore::getCombo(key, curDifficulty);
  diffCalcText->set_text("RATING: " + valueText(rt::Value(rating(selectedChart().get()))));
}

// A change of 0 applies the current selection again, sound and preview included. An empty list
// returns before the wrapping and the indexing, which need at least one song.
void FreeplayState::changeSelection(int32_t change) {
  gx::GxG::sound->play(rt::Value(checkedSound("scrollMenu")), 0.4);
  const int32_t count = int32_t(songs.size());
  if (count == 0) {
    refreshScore();
    return;
  }
  curSelected = wrapSelection(curSelected, change, count);
  refreshScore();
  // Started at volume 0; update then raises it to the preview level.
  gx::GxG::sound->playMusic(rt::Value(Paths::inst(songs[size_t(curSelected)]->songName())), 0);
  for (const auto& icon : iconArray) icon->set_alpha(UNSELECTED_ALPHA);
  iconArray[size_t(curSelected)]->set_alpha(1);
  updateMenuRows(*grpSongs, curSelected);
}

// One step past either end wraps: 2 + 1 becomes 0, and 0 - 1 becomes 2. A larger step also lands
// on an end and is not carried over.
void FreeplayState::changeDiff(int32_t change) {
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = DIFFICULTIES - 1;
  if (curDifficulty >= DIFFICULTIES) curDifficulty = 0;
  refreshScore();
  diffText->set_text(songs.empty() ? std::string() : rt::toUpperCase(*CoolUtil::difficultyFromInt(curDifficulty)));
}

void FreeplayState::easeScore() {
  // Closes 40 percent of the gap on each update, whatever the elapsed time: from 0 towards 1000 it
  // shows 400, 640, 784 and so on.
  lerpScore = int32_t(std::floor(lerpScore + (intendedScore - lerpScore) * SCORE_EASE));
  // Rounding down would stall a rising score one or two points short, as 999 + 0.4 floors back to
  // 999. Within 10 points it therefore jumps to the target.
  if (std::abs(lerpScore - intendedScore) <= SCORE_SNAP) lerpScore = intendedScore;
  scoreText->set_text(songs.empty() ? std::string() : "PERSONAL BEST:" + rt::intToString(lerpScore));
  comboText->set_text(combo + "\n");
}

void FreeplayState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  if (gx::GxG::sound->music && gx::GxG::sound->music->get_volume() < PREVIEW_TARGET)
    gx::GxG::sound->music->set_volume(gx::GxG::sound->music->get_volume() + PREVIEW_RISE * gx::GxG::elapsed);
  easeScore();
  readInput();
}

void FreeplayState::readInput() {
  Controls* c = controls();
  // Read before the movement input but acted on after it, so a move and an accept in the same
  // frame play the newly selected song.
  const bool accepted = c && c->get_ACCEPT();
  const bool any = !songs.empty();
  if (const rt::Ref<gx::GxGamepad>& pad = gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr; pad && any) {
    if (pad->justPressed->get_DPAD_UP()) changeSelection(-1);
    if (pad->justPressed->get_DPAD_DOWN()) changeSelection(1);
    if (pad->justPressed->get_DPAD_LEFT()) changeDiff(-1);
    if (pad->justPressed->get_DPAD_RIGHT()) changeDiff(1);
  }
  if (any) {
    auto& keys = *gx::GxG::keys->justPressed;
    if (keys.check(gx::GxKey::UP)) changeSelection(-1);
    if (keys.check(gx::GxKey::DOWN)) changeSelection(1);
    if (keys.check(gx::GxKey::LEFT)) changeDiff(-1);
    if (keys.check(gx::GxKey::RIGHT)) changeDiff(1);
  }
  // Stands outside the check for songs, so an empty list can still be left.
  if (c && c->get_BACK()) gx::GxG::switchState(rt::New<MainMenuState>());
  if (accepted) accept();
}

void FreeplayState::accept() {
  // Covers the empty list as well, which makes the indexing below valid.
  if (!selectedChart()) {
    showLoadError();
    return;
  }
  // The record (the script's and the editor's) of the chart listed.
  const std::string& name = songs[size_t(curSelected)]->songName();
  // The setup is changed only once the load has succeeded; a failure keeps the player on this
  // screen with the reason shown.
  try {
    songSetup().setSong(Song::loadFromJson(Highscore::formatSong(songScoreKey(name), curDifficulty), name));
  } catch (const std::exception& e) {
    // Changed since it was listed.
    GX_TRACE(e.what());
    showLoadError(e.what());
    return;
  }
  songSetup().isStoryMode = false;
  songSetup().storyDifficulty = curDifficulty;
  songSetup().storyWeek = songs[size_t(curSelected)]->week();
  GX_TRACE("CUR WEEK" + rt::intToString(songSetup().storyWeek));
  gx::GxG::switchState(LoadingState::getNextState(newPlayState(), false));
}

// A reason passed in wins over the one stored at listing time, and "not loaded" stands in when
// both are empty.
void FreeplayState::showLoadError(const std::string& reason) {
  if (songs.empty() || curSelected < 0 || size_t(curSelected) >= songs.size()) return;
  const size_t song = size_t(curSelected);
  // Songs added through addSong have no entry in loadErrors_, hence the size check.
  const std::string& listed = song < loadErrors_.size() ? loadErrors_[song][size_t(curDifficulty)] : std::string();
  const std::string& why = reason.empty() ? listed : reason;
  const double left = gx::GxG::width * PANEL_LEFT - LOAD_ERROR_MARGIN;
  // Built at the first refusal and reused afterwards, with the backdrop added before the text so
  // that it lies behind.
  if (!loadErrorText_) {
    loadErrorBG_ = rt::New<gx::GxSprite>(left, PANEL_HEIGHT);
    add(loadErrorBG_);
    loadErrorText_ = makeLoadErrorText();
    loadErrorText_->setFormat(scoreText->get_font(), LOAD_ERROR_SIZE, gx::GxColor::WHITE, std::string("left"));
    // Leaves a margin on both sides: at a width of 1280, 1280 - 890 - 12 = 378 pixels for the text
    // to wrap in.
    loadErrorText_->set_fieldWidth(gx::GxG::width - left - 2 * LOAD_ERROR_MARGIN);
    loadErrorText_->setPosition(left + LOAD_ERROR_MARGIN, PANEL_HEIGHT + LOAD_ERROR_MARGIN);
    add(loadErrorText_);
  }
  loadErrorText_->set_text(cannotPlayText(songs[song]->songName(), curDifficulty, why.empty() ? "not loaded" : why));
  // Remade for each message, after the text is set, because the height depends on how many lines
  // it wraps to.
  loadErrorBG_->makeGraphic(int32_t(gx::GxG::width - left), int32_t(loadErrorText_->get_height() + 2 * LOAD_ERROR_MARGIN),
                            gx::GxColor(int32_t(0xFF000000)));
  loadErrorBG_->set_alpha(PANEL_ALPHA);
  loadErrorBG_->set_visible(true);
}

// Appends the song's data only; charts come from loadSongList, and rows and icons from addRows.
void FreeplayState::addSong(std::string songName, int32_t week, std::string songCharacter) {
  songs.push_back(rt::New<SongMetadata>(std::move(songName), week, std::move(songCharacter)));
}

// Characters are dealt out in turn: three songs with two characters get the first, the second and
// the first again. A single character serves all songs, and an empty list counts as "dad".
void FreeplayState::addWeek(std::vector<std::string> songNames, int32_t week,
                            std::vector<std::string> songCharacters) {
  if (songCharacters.empty()) songCharacters.emplace_back("dad");
  for (size_t i = 0; i < songNames.size(); ++i)
    addSong(songNames[i], week, songCharacters.size() == 1 ? songCharacters[0] : songCharacters[i % songCharacters.size()]);
}

// The strings are the names by which members are looked up at run time, so renaming a C++ member
// need not change them. The two change methods default to 0, which refreshes without moving.
GX_DEFINE_CLASS(FreeplayState, "game.screens.FreeplayState") {
  c.staticField("songData", &FreeplayState::songData)
      .staticMethod("loadDiff", &FreeplayState::loadDiff)
      .field("songs", &FreeplayState::songs)
      .field("curSelected", &FreeplayState::curSelected)
      .field("curDifficulty", &FreeplayState::curDifficulty)
      .field("scoreText", &FreeplayState::scoreText)
      .field("comboText", &FreeplayState::comboText)
      .field("diffText", &FreeplayState::diffText)
      .field("diffCalcText", &FreeplayState::diffCalcText)
      .field("lerpScore", &FreeplayState::lerpScore)
      .field("intendedScore", &FreeplayState::intendedScore)
      .field("combo", &FreeplayState::combo)
      .field("grpSongs", &FreeplayState::grpSongs)
      .field("iconArray", &FreeplayState::iconArray)
      .method("create", &FreeplayState::create)
      .method("update", &FreeplayState::update)
      .method("changeSelection", &FreeplayState::changeSelection, {rt::Value(0)})
      .method("changeDiff", &FreeplayState::changeDiff, {rt::Value(0)})
      .method("addSong", &FreeplayState::addSong)
      .method("addWeek", &FreeplayState::addWeek, {rt::Value(), rt::Value(), rt::Value()})
      .constructor<>();
}

}  // namespace game
