// The end of the song: the hooks come off, the replay is written, the tracks
// fall silent, the best score is saved, and one of four endings follows: the
// options menu after an offset test, the next song of a story week, the end
// of the week, or the end of a free-play song.
//
// The screens that follow stand above the play state, so they are reached by
// their registered names; a screen not registered yet gives one diagnostic
// line and no switch.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "game/data/Highscore.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/SavedSetting.h"
#include "game/data/Song.h"
#include "game/play/ByName.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongScript.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr const char* LOADING_CLASS = "game.screens.LoadingState";
constexpr const char* OPTIONS_CLASS = "game.screens.OptionsMenu";
constexpr const char* MAIN_MENU_SCREEN = "game.screens.MainMenuState";
constexpr const char* FREEPLAY_CLASS = "game.screens.FreeplayState";
constexpr const char* STORY_MENU_CLASS = "game.screens.StoryMenuState";
constexpr const char* RESULTS_CLASS = "game.screens.ResultsScreen";
constexpr const char* MENU_MUSIC = "freakyMenu";
constexpr double END_FPS_CAP_LIMIT = 290;
constexpr gx::GxColor END_BLACK = int32_t(0xFF000000);

bool chartCountsForScores() { return songSetup().chart().validScore; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string blanksAsDashes(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

// The best scores' key of a song: blanks as "-", case kept, and the two
// songs whose scores were always stored under a shorter name.
std::string scoreKey(const std::string& song) {
  std::string key = blanksAsDashes(song);
  replaceAll(key, "Dad-Battle", "Dadbattle");
  replaceAll(key, "Philly-Nice", "Philly");
  return key;
}

// A new instance of a screen registered by name, or null with a line.
rt::Value newScreen(const char* className) {
  const rt::Value cls = rt::resolveClass(className);
  if (cls.isNull()) {
    GX_TRACE(std::string(className) + " is not registered: no screen to open");
    return {};
  }
  return rt::createInstance(cls, {});
}

// What the loading screen makes of a next state (it may load first); the
// state itself while the loading screen is not registered.
rt::Value throughLoading(rt::Value next) {
  const rt::Value loading = rt::resolveClass(LOADING_CLASS);
  if (loading.isNull() || next.isNull()) return next;
  const rt::Value getNextState = rt::getStatic(loading, "getNextState");
  if (!getNextState.isFunction()) return next;
  const rt::Value via = rt::call(getNextState, {next, rt::Value(false)});
  return via.as<gx::GxState>() ? via : next;
}

void requestSwitch(const rt::Value& next) {
  if (auto* state = next.as<gx::GxState>()) gx::GxG::switchState(rt::Ref<gx::GxState>(state));
}

void playMenuMusic() {
  if (gx::GxG::sound) gx::GxG::sound->playMusic(rt::Value(Paths::music(MENU_MUSIC)), 1, true);
}

// The unlocked weeks: the story menu's, or the save's while the menu is not
// registered. Entries that are not switches count as locked.
std::vector<bool> weeksUnlocked(const rt::Value& storyMenu) {
  rt::Value weeks = storyMenu.isNull() ? rt::Value() : rt::getStatic(storyMenu, "weekUnlocked");
  if (!weeks.as<rt::Array>()) weeks = savedSetting("weekUnlocked");
  std::vector<bool> unlocked;
  if (auto* list = weeks.as<rt::Array>())
    for (int32_t i = 0; i < list->length(); ++i) unlocked.push_back(list->get(i).isBool() && list->get(i).asBool());
  return unlocked;
}

}  // namespace

void PlayState::endSong() {
  // Once per run: the results screen keeps the state updating below it, and
  // nothing that happens then may write a second replay or end it again.
  if (clock_->ending()) return;
  clock_->beginEnding();
  SongTallies& tallies = songTallies();
  input_->stopListening();
  if (stage_->usingVideo()) stopVideo();
  // The week's misses are its songs' misses together (each song starts its
  // own count at 0), as its score and its judgements are.
  if (songSetup().isStoryMode) tallies.campaignMisses += tallies.misses;
  writeReplay();
  if (!settingMissing("fpsCap") && rt::valueToFloat(savedSetting("fpsCap")) > END_FPS_CAP_LIMIT) {
    // Without the program's main object (tests) there is no cap to lower.
    try {
      IMain::get().setFPSCap(END_FPS_CAP_LIMIT);
    } catch (const rt::Error& e) {
      GX_TRACE(e.what());
    }
  }
  closeModchart();
  canPause_ = false;
  clock_->silence();
  if (chartCountsForScores()) saveSongScore();

  if (songSetup().offsetTesting) endOffsetTest();
  else if (songSetup().isStoryMode) endStorySong();
  else endFreeplaySong();
}

void PlayState::stopVideo() {
  // A player without "stop" (the stand-in) is left running rather than
  // raising in the middle of the song's end.
  const rt::Ref<rt::Object> video = GlobalVideo::get();
  if (video && rt::getProperty(rt::Value(video), "stop").isFunction()) callByName(video, "stop");
  stage_->stopListeningToFocus();
  PlayState& owner = instance ? *instance : *this;
  owner.stage_->removeVideoSprite();
}

void PlayState::writeReplay() {
  SongSetup& setup = songSetup();
  if (setup.loadRep) {
    PlayStateChangeables::botPlay = false;
    PlayStateChangeables::scrollSpeed = 1;
    PlayStateChangeables::useDownscroll = false;
    return;
  }
  if (!setup.rep) setup.rep = rt::New<Replay>("na");
  // A replay that cannot be written costs the replay only: the score, the
  // week and the next screen still follow.
  try {
    setup.rep->SaveReplay(score_->saveNotes(), score_->saveJudge(), score_->replayAna());
  } catch (const rt::Error& e) {
    GX_TRACE(std::string("The replay was not saved: ") + e.what());
  }
}

void PlayState::closeModchart() {
  if (!luaModchart) return;
  ScriptSlot(luaModchart)->die();
  luaModchart = nullptr;
}

void PlayState::saveSongScore() {
  const std::string key = scoreKey(songSetup().chart().songName());
  const int32_t difficulty = songSetup().storyDifficulty;
  Highscore::saveScore(key, score_->songScore(), difficulty);
  Highscore::saveCombo(key, Ratings::GenerateLetterRank(score_->accuracy()), difficulty);
}

void PlayState::endOffsetTest() {
  playMenuMusic();
  songSetup().offsetTesting = false;
  requestSwitch(throughLoading(newScreen(OPTIONS_CLASS)));
  writeSetting("offset", rt::Value(score_->offsetTest()));
}

void PlayState::endStorySong() {
  SongTallies& tallies = songTallies();
  tallies.campaignScore += score_->songScore();
  tallies.campaignHighestCombo = std::max(tallies.campaignHighestCombo, tallies.highestCombo);
  std::vector<std::string>& storyPlaylist = songSetup().storyPlaylist;
  if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
  if (storyPlaylist.empty()) endWeek();
  else loadNextStorySong();
}

void PlayState::loadNextStorySong() {
  SongSetup& setup = songSetup();
  const std::string nextSong = setup.storyPlaylist.front();
  const std::string chartName = Highscore::formatSong(scoreKey(nextSong), setup.storyDifficulty);
  GX_TRACE("LOADING NEXT SONG");
  GX_TRACE(chartName);
  if (rt::toLowerCase(blanksAsDashes(nextSong)) == "eggnog") lightsOut();
  gx::GxTransitionableState::skipNextTransIn = true;
  gx::GxTransitionableState::skipNextTransOut = true;
  PlayStage::prevCamFollow = stage_->camFollow();
  try {
    setup.setSong(Song::loadFromJson(chartName, nextSong));
  } catch (const rt::Error& e) {
    // A broken chart ends the week's run here: back to the story menu with
    // the transitions and the camera as they were, which shows the reason.
    GX_TRACE(e.what());
    const rt::Value menu = rt::resolveClass(STORY_MENU_CLASS);
    if (!menu.isNull()) {
      rt::setStatic(menu, "failedSong", rt::Value(nextSong));
      rt::setStatic(menu, "failedLoad", rt::Value(std::string(e.what())));
    }
    gx::GxTransitionableState::skipNextTransIn = false;
    gx::GxTransitionableState::skipNextTransOut = false;
    PlayStage::prevCamFollow = nullptr;
    clock_->setPaused(true);
    clock_->stop();
    playMenuMusic();
    requestSwitch(newScreen(STORY_MENU_CLASS));
    return;
  }
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->stop();
  setup.showCutscene = true;
  requestSwitch(throughLoading(rt::Value(rt::New<PlayState>())));
}

void PlayState::lightsOut() {
  const double zoom = gx::GxG::camera ? gx::GxG::camera->zoom : 1;
  rt::Ref<gx::GxSprite> black =
      rt::New<gx::GxSprite>(-gx::GxG::width * zoom, -gx::GxG::height * zoom);
  black->makeGraphic(gx::GxG::width * 3, gx::GxG::height * 3, END_BLACK);
  black->scrollFactor->set(0, 0);
  add(black);
  if (const rt::Ref<gx::GxCamera>& camHUD = stage_->camHUD()) camHUD->set_visible(false);
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::sound("Lights_Shut_off")), 1, false);
}

void PlayState::endWeek() {
  transIn = gx::GxTransitionableState::defaultTransIn;
  transOut = gx::GxTransitionableState::defaultTransOut;
  clock_->setPaused(true);
  clock_->stop();
  if (!savedFlag("scoreScreen") || !openResults()) {
    playMenuMusic();
    requestSwitch(newScreen(MAIN_MENU_SCREEN));
  }
  closeModchart();
  unlockNextWeek();
  // The portal's medal needs a logged-in portal session, which this
  // program never has.
  if (chartCountsForScores())
    Highscore::saveWeekScore(songSetup().storyWeek, songTallies().campaignScore, songSetup().storyDifficulty);
  if (gx::GxG::save) gx::GxG::save->flush();
}

void PlayState::unlockNextWeek() {
  const rt::Value storyMenu = rt::resolveClass(STORY_MENU_CLASS);
  std::vector<bool> unlocked = weeksUnlocked(storyMenu);
  const int64_t last = int64_t(unlocked.size()) - 1;
  const int64_t index = std::min(int64_t(songSetup().storyWeek) + 1, last);
  if (index >= 0) unlocked[size_t(index)] = true;
  else GX_TRACE("No week " + std::to_string(index) + " to unlock");
  std::vector<rt::Value> entries;
  for (bool week : unlocked) entries.push_back(rt::Value(week));
  rt::Value list(rt::New<rt::Array>(std::move(entries)));
  if (!storyMenu.isNull()) rt::setStatic(storyMenu, "weekUnlocked", list);
  writeSetting("weekUnlocked", list);
}

void PlayState::endFreeplaySong() {
  GX_TRACE("WENT BACK TO FREEPLAY??");
  clock_->setPaused(true);
  clock_->stop();
  if (!savedFlag("scoreScreen") || !openResults()) requestSwitch(newScreen(FREEPLAY_CLASS));
}

// Without a results screen to open, the ending goes on as with the setting
// off, so a finished song never leaves the player on a stopped stage.
bool PlayState::openResults() {
  const rt::Value results = newScreen(RESULTS_CLASS);
  auto* sub = results.as<gx::GxSubState>();
  if (!sub) return false;
  openSubState(rt::Ref<gx::GxSubState>(sub));
  return true;
}

}  // namespace game
