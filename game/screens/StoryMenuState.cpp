/*
 * Runs the week selection: the player picks a week and a difficulty, sees its tracks, characters
 * and best score, and starts its first song. The create step builds the rows before the difficulty
 * selector, which is placed from the first row, and fills in the texts once all groups exist. Each
 * update eases the score, moves the locks, then reads browsing, accept and back in that order.
 * Browsing changes the current week and difficulty and the score aimed at, which later frames
 * display. Starting a week writes the shared song setup and tallies, and a timer then switches to
 * the play state.
 */
#include "game/screens/StoryMenuState.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Controls.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Song.h"
#include "game/play/DiscordClient.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/SongLoadError.h"
#include "game/screens/SongNames.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr size_t WEEKS_AT_START = 8;
constexpr const char* STORY_FONT = "VCR OSD Mono";
constexpr gx::GxColor YELLOW = int32_t(0xFFF9CF51);
constexpr gx::GxColor STORY_BLACK = int32_t(0xFF000000);
constexpr gx::GxColor TRACKS = int32_t(0xFFE55777);
// The band covers y 56 to 456, and the black bar fills the 56 pixels above it. The week rows start
// 10 below the band, at 56 + 400 + 10 = 466, so changing either constant moves them too.
constexpr double BAND_Y = 56;
constexpr int32_t BAND_HEIGHT = 400;
constexpr double STORY_UNSELECTED_ALPHA = 0.6;
constexpr double DIFF_TWEEN = 0.07;
constexpr double START_DELAY = 1;
constexpr int32_t STORY_DIFFICULTIES = 3;

// Null while there is no first player; callers check for that before reading input.
Controls* storyControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }
void storyPlaySound(const char* key) { gx::GxG::sound->play(rt::Value(checkedSound(key))); }

rt::Ref<gx::GxSprite> uiSprite(double x, double y, const rt::Ref<gx::GxAtlasFrames>& ui) {
  auto s = rt::New<gx::GxSprite>(x, y);
  if (ui) s->set_frames(ui);
  return s;
}

// The end values for the label's tween in changeDifficulty; the keys name the sprite properties it
// moves.
rt::Ref<rt::Record> values(double y, double alpha) {
  rt::Ref<rt::Record> v = rt::newRecord();
  v->set("y", rt::Value(y));
  v->set("alpha", rt::Value(alpha));
  return v;
}

}  // namespace

// Static, so the locks outlast one visit to the screen. It holds 8 entries whatever the number of
// weeks in the tables.
std::vector<bool> StoryMenuState::weekUnlocked(WEEKS_AT_START, true);
// The song that failed and its loader error, kept in statics because they are set before this
// screen exists. An empty failedSong means there is nothing to report.
std::string StoryMenuState::failedSong;
std::string StoryMenuState::failedLoad;

void StoryMenuState::resetStatics() {
  weekUnlocked.assign(WEEKS_AT_START, true);
  failedSong.clear();
  failedLoad.clear();
}

// The bounds are tested before the read, so week -1, or week 8 with 8 entries, counts as locked.
bool StoryMenuState::unlocked(int32_t week) {
  return week >= 0 && size_t(week) < weekUnlocked.size() && weekUnlocked[size_t(week)];
}

void StoryMenuState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  // Three parallel tables indexed by week: songs in play order, the characters for the three
  // slots, and the title. A new week needs a row in each, and at least one song, since selectWeek
  // takes the first. An empty character name still fills its slot, so the others keep their
  // places.
  weekData = {{"Tutorial"}, {"Rarezivud", "Conflict", "Dorizezoziduz"}};
  weekCharacters = {{"", "bf", "gf"}, {"ferris", "bf", ""}};
  weekNames = {"", "Voridazarirovove Vavov"};
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

// Appends to the caller's list and leaves what it already holds.
void StoryMenuState::imagesAhead(std::vector<std::string>& ids) const {
  for (const char* key : {"campaign_menu_UI_assets", "campaign_menu_UI_characters"}) ids.push_back(Paths::image(key));
}

void StoryMenuState::create() {
  DiscordClient::changePresence("In the Story Mode Menu", "");
  this->transIn = gx::GxTransitionableState::defaultTransIn;
  this->transOut = gx::GxTransitionableState::defaultTransOut;
  // Restarts the menu tune only when a music object exists but has stopped; a tune that is still
  // playing goes on without a break.
  if (gx::GxG::sound->music && !gx::GxG::sound->music->get_playing())
    gx::GxG::sound->playMusic(rt::Value(checkedMusic("freakyMenu")));
  persistentUpdate = persistentDraw = true;

  // This text is a placeholder: easeScore replaces it in the first update.
  scoreText = rt::New<gx::GxText>(10, 10, 0, std::string("SCORE: 49324858"), 32);
  scoreText->setFormat(std::string(STORY_FONT), 32);
  txtWeekTitle = rt::New<gx::GxText>(gx::GxG::width * 0.7, 10, 0, std::string(), 32);
  txtWeekTitle->setFormat(std::string(STORY_FONT), 32, gx::GxColor::WHITE, std::string("right"));
  txtWeekTitle->set_alpha(0.7);

  const rt::Ref<gx::GxAtlasFrames> ui = checkedAtlas("campaign_menu_UI_assets");
  auto band = rt::New<gx::GxSprite>(0, BAND_Y);
  band->makeGraphic(gx::GxG::width, BAND_HEIGHT, YELLOW);

  grpWeekText = rt::New<gx::GxTypedGroup<MenuItem>>();
  add(grpWeekText);
  // Groups are drawn in the order they are added, so the bar, and the band added further down,
  // cover any week row that reaches their area.
  auto blackBar = rt::New<gx::GxSprite>(0, 0);
  blackBar->makeGraphic(gx::GxG::width, int32_t(BAND_Y), STORY_BLACK);
  add(blackBar);
  grpWeekCharacters = rt::New<gx::GxTypedGroup<MenuCharacter>>();
  grpLocks = rt::New<gx::GxTypedGroup<gx::GxSprite>>();
  add(grpLocks);
  GX_TRACE("Line 70");

  addWeeks(ui, band->y + band->height + 10);
  GX_TRACE("Line 96");

  // The order is the slot order: updateText gives slot 0, 1 and 2 the week's three names, and
  // selectWeek plays the confirm animation on slot 1.
  grpWeekCharacters->add(rt::New<MenuCharacter>(0, 100, 0.5, false, true));
  grpWeekCharacters->add(rt::New<MenuCharacter>(450, 25, 0.9, true, false));
  grpWeekCharacters->add(rt::New<MenuCharacter>(850, 100, 0.5, true, false));
  difficultySelectors = rt::New<gx::GxTypedGroup<gx::GxBasic>>();
  add(difficultySelectors);
  GX_TRACE("Line 124");

  addSelector(ui);
  GX_TRACE("Line 150");

  add(band);
  add(grpWeekCharacters);
  txtTracklist = rt::New<gx::GxText>(gx::GxG::width * 0.05, band->x + band->height + 100, 0, std::string("Tracks"), 32);
  txtTracklist->set_alignment(std::string("center"));
  txtTracklist->set_font(Paths::font("vcr.ttf"));
  txtTracklist->set_color(TRACKS);
  add(txtTracklist);
  add(scoreText);
  add(txtWeekTitle);

  // Needs the character group and the track list made above; it also reads the week's score for
  // the first time after the selector has done so.
  updateText();
  GX_TRACE("Line 165");
  // A later song of the week that did not load brought the player back here.
  if (!failedSong.empty()) {
    // Uses the difficulty of the story run that failed, not the one selected on this new screen.
    showError(cannotPlayText(failedSong, songSetup().storyDifficulty, failedLoad));
    failedSong.clear();
    failedLoad.clear();
  }
  MusicBeatState::create();
}

void StoryMenuState::addWeeks(const rt::Ref<gx::GxAtlasFrames>& ui, double top) {
  for (size_t i = 0; i < weekData.size(); ++i) {
    auto item = rt::New<MenuItem>(0, top, int32_t(i));
    // A sprite group's size is its members' extent (the getters), not the
    // plain fields, which stay 0.
    item->set_y(item->y + (item->get_height() + 20) * double(i));
    item->setTargetY(double(i));
    grpWeekText->add(item);
    item->screenCenter(gx::GxAxes::X);
    item->antialiasing = true;
    if (!unlocked(int32_t(i))) {
      // Placed 10 to the right of the row, so the row must be centred first. The y of 0 is
      // provisional: update copies the row's y each frame.
      auto lock = uiSprite(item->get_width() + 10 + item->x, 0, ui);
      lock->animation->addByPrefix("lock", "lock");
      lock->animation->play(std::string("lock"));
      // Ties the lock to its row. Locks exist only for locked weeks, so a lock's place in its
      // group is not its week number.
      lock->ID = int32_t(i);
      lock->antialiasing = true;
      grpLocks->add(lock);
    }
  }
}

void StoryMenuState::addSelector(const rt::Ref<gx::GxAtlasFrames>& ui) {
  MenuItem* w = grpWeekText->members && !grpWeekText->members->empty()
                    ? dynamic_cast<MenuItem*>(grpWeekText->members->front().get())
                    : nullptr;
  // Stands 10 to the right of the first row, or at 10, 10 when there are no rows.
  leftArrow = uiSprite(w ? w->x + w->get_width() + 10 : 10, w ? w->y + 10 : 10, ui);
  leftArrow->animation->addByPrefix("idle", "arrow left");
  leftArrow->animation->addByPrefix("press", "arrow push left");
  leftArrow->animation->play(std::string("idle"));
  difficultySelectors->add(leftArrow);

  sprDifficulty = uiSprite(leftArrow->x + 130, leftArrow->y, ui);
  sprDifficulty->animation->addByPrefix("easy", "EASY");
  sprDifficulty->animation->addByPrefix("normal", "NORMAL");
  sprDifficulty->animation->addByPrefix("hard", "HARD");
  sprDifficulty->animation->play(std::string("easy"));
  // A step of 0 keeps the difficulty but applies its animation, offset and score. It needs the
  // left arrow and the label, and must run before the right arrow is placed, because that uses the
  // label's width.
  changeDifficulty(0);
  difficultySelectors->add(sprDifficulty);

  // With the label at 930 and 300 wide, this gives 930 + 300 + 50 = 1280. The y comes from the
  // left arrow because changeDifficulty has just moved the label.
  rightArrow = uiSprite(sprDifficulty->x + sprDifficulty->width + 50, leftArrow->y, ui);
  rightArrow->animation->addByPrefix("idle", "arrow right");
  rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
  rightArrow->animation->play(std::string("idle"));
  difficultySelectors->add(rightArrow);
}

void StoryMenuState::easeScore() {
  // Halves the gap once per frame, whatever the elapsed time. From 0 to 1000 it goes 500, 750,
  // 875, 937, 968, 984, 992; that last gap of 8 is within 10, so the score snaps to 1000. Without
  // the snap, rounding down would leave a rising score 1 short for good.
  lerpScore = int32_t(std::floor(lerpScore + (intendedScore - lerpScore) * 0.5));
  if (std::abs(lerpScore - intendedScore) <= 10) lerpScore = intendedScore;
  scoreText->set_text("WEEK SCORE:" + rt::intToString(lerpScore));
}

void StoryMenuState::setArrow(gx::GxSprite& arrow, bool pressed) {
  arrow.animation->play(std::string(pressed ? "press" : "idle"));
}

// Reads the last active gamepad first, then the arrow keys for the week and the controls for the
// difficulty. Where there are controls, their state decides the arrows' look, overriding what the
// pad set a moment earlier.
void StoryMenuState::browse() {
  int32_t padDiff = 0;  // the direction the d-pad moved the difficulty this frame
  if (const rt::Ref<gx::GxGamepad>& pad = gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr) {
    if (pad->justPressed->get_DPAD_UP()) changeWeek(-1);
    if (pad->justPressed->get_DPAD_DOWN()) changeWeek(1);
    setArrow(*rightArrow, pad->pressed->get_DPAD_RIGHT());
    setArrow(*leftArrow, pad->pressed->get_DPAD_LEFT());
    if (pad->justPressed->get_DPAD_RIGHT()) {
      changeDifficulty(1);
      padDiff = 1;
    }
    if (pad->justPressed->get_DPAD_LEFT()) {
      changeDifficulty(-1);
      padDiff = padDiff == 0 ? -1 : 2;  // both: each direction taken once
    }
  }
  auto& keys = *gx::GxG::keys->justPressed;
  if (keys.check(gx::GxKey::UP)) changeWeek(-1);
  if (keys.check(gx::GxKey::DOWN)) changeWeek(1);
  Controls* c = storyControls();
  if (!c) return;
  setArrow(*rightArrow, c->get_RIGHT());
  setArrow(*leftArrow, c->get_LEFT());
  // The controls' default pad bindings are the same d-pad buttons: one press
  // is one step.
  if (c->get_RIGHT_P() && padDiff != 1 && padDiff != 2) changeDifficulty(1);
  if (c->get_LEFT_P() && padDiff != -1 && padDiff != 2) changeDifficulty(-1);
}

void StoryMenuState::update(double elapsed) {
  easeScore();
  // Indexed without a check: curWeek must stay within the tables, which changeWeek sees to by
  // wrapping. The x is worked out after the text, since the width depends on it, and keeps the
  // right edge 10 from the border.
  txtWeekTitle->set_text(rt::toUpperCase(weekNames[size_t(curWeek)]));
  txtWeekTitle->set_x(gx::GxG::width - (txtWeekTitle->get_width() + 10));
  difficultySelectors->set_visible(unlocked(curWeek));
  if (grpLocks->members)
    for (const auto& m : *grpLocks->members)
      if (auto* lock = dynamic_cast<gx::GxSprite*>(m.get()); lock && grpWeekText->members &&
                                                              size_t(lock->ID) < grpWeekText->members->size())
        lock->set_y(dynamic_cast<MenuItem*>((*grpWeekText->members)[size_t(lock->ID)].get())->y);
  Controls* c = storyControls();
  if (!movedBack) {
    // Browsing ends once a week is chosen, so the selection cannot change during the start delay.
    // It runs before accept, so a week reached in this frame is the one that starts.
    if (!selectedWeek) browse();
    if (c && c->get_ACCEPT()) selectWeek();
  }
  // Checked after accept: when both come in one frame and the week starts, selectedWeek is already
  // set and BACK is ignored.
  if (c && c->get_BACK() && !movedBack && !selectedWeek) {
    storyPlaySound("cancelMenu");
    movedBack = true;
    gx::GxG::switchState(rt::New<MainMenuState>());
  }
  MusicBeatState::update(elapsed);
}

// Wraps to the opposite end: with two weeks, 1 + 1 = 2 becomes 0, and 0 - 1 = -1 becomes 1.
void StoryMenuState::changeWeek(int32_t change) {
  const int32_t weeks = int32_t(weekData.size());
  curWeek += change;
  if (curWeek >= weeks) curWeek = 0;
  if (curWeek < 0) curWeek = weeks - 1;
  int32_t i = 0;
  for (const auto& m : *grpWeekText->members) {
    auto* item = dynamic_cast<MenuItem*>(m.get());
    const int32_t index = i++;
    if (!item) continue;
    // The distance from the selected row: with week 1 selected, the rows get -1 and 0. Only the
    // row at 0 is fully opaque, and only if its week is unlocked.
    item->setTargetY(index - curWeek);
    item->set_alpha(item->targetY() == 0 && unlocked(curWeek) ? 1 : STORY_UNSELECTED_ALPHA);
  }
  storyPlaySound("scrollMenu");
  updateText();
}

// Wraps over the three difficulties (0 - 1 gives 2, 2 + 1 gives 0), so the result always fits both
// tables below.
void StoryMenuState::changeDifficulty(int32_t change) {
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = STORY_DIFFICULTIES - 1;
  if (curDifficulty >= STORY_DIFFICULTIES) curDifficulty = 0;
  static const char* const NAMES[] = {"easy", "normal", "hard"};
  static const double OFFSETS[] = {20, 70, 20};
  sprDifficulty->offset->set_x(0);
  sprDifficulty->animation->play(std::string(NAMES[curDifficulty]));
  sprDifficulty->offset->set_x(OFFSETS[curDifficulty]);
  sprDifficulty->set_alpha(0);
  // The label starts transparent, 15 above the arrow's y, and the tween brings it to 15 below at
  // full opacity within 0.07 seconds.
  sprDifficulty->set_y(leftArrow->y - 15);
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
  gx::GxTween::tween(rt::Value(sprDifficulty), rt::Value(values(leftArrow->y + 15, 1)), DIFF_TWEEN);
}

void StoryMenuState::updateText() {
  const std::vector<std::string>& slots = weekCharacters[size_t(curWeek)];
  // A slot with no name in the table gets an empty one, so no character of the previous week stays
  // behind.
  for (size_t slot = 0; slot < 3 && slot < grpWeekCharacters->members->size(); ++slot)
    if (auto* ch = dynamic_cast<MenuCharacter*>((*grpWeekCharacters->members)[slot].get()))
      ch->setCharacter(slot < slots.size() ? slots[slot] : std::string());
  std::string text = "Tracks\n";
  for (const std::string& song : weekData[size_t(curWeek)]) text += "\n" + song;
  txtTracklist->set_text(rt::toUpperCase(text));
  // Centred only once the text is set, as the width depends on it, then moved left by 35% of the
  // screen: 448 on a 1280 wide one.
  txtTracklist->screenCenter(gx::GxAxes::X);
  txtTracklist->set_x(txtTracklist->x - gx::GxG::width * 0.35);
  txtTracklist->set_text(txtTracklist->text + "\n");
  intendedScore = Highscore::getWeekScore(curWeek, curDifficulty);
}

// The text is made on the first error and reused, so later messages replace the earlier one
// instead of piling up.
void StoryMenuState::showError(const std::string& message) {
  if (!errorText) {
    errorText = makeLoadErrorText();
    add(errorText);
  }
  errorText->set_text(message);
}

void StoryMenuState::selectWeek() {
  if (!unlocked(curWeek)) return;
  const std::vector<std::string>& songs = weekData[size_t(curWeek)];
  // The chart is read before anything is set or played: a chart that does
  // not load leaves the menu as it was, with the reason on the screen.
  rt::Ref<rt::Record> chart;
  try {
    // The chart file goes by the score key, with spaces as "-", while the second argument keeps
    // the name as listed.
    chart = Song::loadFromJson(Highscore::formatSong(songScoreKey(songs.front()), curDifficulty), songs.front());
  } catch (const std::exception& e) {
    GX_TRACE(std::string("Cannot start the week: ") + e.what());
    showError(cannotPlayText(songs.front(), curDifficulty, e.what()));
    return;
  }
  // Sound and confirm animations run once per visit, however often accept arrives.
  if (!stopspamming) {
    storyPlaySound("confirmMenu");
    dynamic_cast<MenuItem*>((*grpWeekText->members)[size_t(curWeek)].get())->startFlashing();
    dynamic_cast<MenuCharacter*>((*grpWeekCharacters->members)[1].get())->animation->play(std::string("bfConfirm"));
    stopspamming = true;
  }
  // The whole week is stored, including the song about to start.
  songSetup().storyPlaylist = songs;
  songSetup().isStoryMode = true;
  selectedWeek = true;
  songSetup().storyDifficulty = curDifficulty;
  // The tallies add up over a week, so they start again from zero here.
  songTallies().sicks = songTallies().bads = songTallies().shits = songTallies().goods = 0;
  songTallies().campaignMisses = 0;
  songSetup().setSong(chart);
  songSetup().storyWeek = curWeek;
  songTallies().campaignScore = 0;
  songTallies().campaignHighestCombo = 0;
  // The one second delay leaves time for the confirm animations. The play state is made only when
  // the timer fires, after all the setup above is written.
  rt::New<gx::GxTimer>()->start(START_DELAY, rt::fn([](rt::Args) -> rt::Value {
    gx::GxG::switchState(LoadingState::getNextState(newPlayState(), true));
    return {};
  }));
}

// Registers fields and methods by name; a step left out of changeWeek or changeDifficulty counts
// as 0, and both transitions default to null.
GX_DEFINE_CLASS(StoryMenuState, "game.screens.StoryMenuState") {
  c.staticField("weekUnlocked", &StoryMenuState::weekUnlocked)
      .staticField("failedSong", &StoryMenuState::failedSong)
      .staticField("failedLoad", &StoryMenuState::failedLoad)
      .field("scoreText", &StoryMenuState::scoreText)
      .field("weekData", &StoryMenuState::weekData)
      .field("curDifficulty", &StoryMenuState::curDifficulty)
      .field("weekCharacters", &StoryMenuState::weekCharacters)
      .field("weekNames", &StoryMenuState::weekNames)
      .field("txtWeekTitle", &StoryMenuState::txtWeekTitle)
      .field("curWeek", &StoryMenuState::curWeek)
      .field("txtTracklist", &StoryMenuState::txtTracklist)
      .field("grpWeekText", &StoryMenuState::grpWeekText)
      .field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters)
      .field("grpLocks", &StoryMenuState::grpLocks)
      .field("difficultySelectors", &StoryMenuState::difficultySelectors)
      .field("sprDifficulty", &StoryMenuState::sprDifficulty)
      .field("leftArrow", &StoryMenuState::leftArrow)
      .field("rightArrow", &StoryMenuState::rightArrow)
      .field("movedBack", &StoryMenuState::movedBack)
      .field("selectedWeek", &StoryMenuState::selectedWeek)
      .field("stopspamming", &StoryMenuState::stopspamming)
      .field("lerpScore", &StoryMenuState::lerpScore)
      .field("intendedScore", &StoryMenuState::intendedScore)
      .method("update", &StoryMenuState::update)
      .method("create", &StoryMenuState::create)
      .method("selectWeek", &StoryMenuState::selectWeek)
      .method("changeDifficulty", &StoryMenuState::changeDifficulty, {rt::Value(0)})
      .method("changeWeek", &StoryMenuState::changeWeek, {rt::Value(0)})
      .method("updateText", &StoryMenuState::updateText)
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({rt::Value(), rt::Value()});
}

}  // namespace game
