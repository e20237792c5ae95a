// The frame update: the script's per-frame values, the notes-per-second
// count, the debug, pause and chart-editor keys, the beat tracking, the score
// line and icons, the song clock, the girlfriend's cheers, the camera's
// follow point and zoom, death, note spawning, and the hand-over to the note
// pass and the key pass.
#include <cmath>
#include <string_view>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/GxSubState.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/HelperFunctions.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "game/play/ByName.h"
#include "game/play/DiscordClient.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr const char* PAUSE_CLASS = "game.screens.PauseSubState";
constexpr const char* ALTERNATE_PAUSE_CLASS = "game.screens.LuteboxPause";
constexpr const char* GAME_OVER_CLASS = "game.screens.GameOverSubstate";
constexpr const char* CHART_EDITOR_CLASS = "game.editor.ChartingState";
constexpr double NPS_WINDOW_MS = 1000;
constexpr double TRAIN_FRAME = 1.0 / 24;
constexpr double ICON_SIZE = 150;
constexpr double ICON_OFFSET = 26;
constexpr double SETTLE = 0.95;
constexpr double SPAWN_AHEAD_MS = 3500;
constexpr double ALTERNATE_PAUSE_CHANCE = 0.1;

bool justPressed(int32_t key) {
  return gx::GxG::keys && gx::GxG::keys->checkStatus(key, gx::GxInputStatus::JUST_PRESSED);
}

bool hasMember(const rt::Ref<rt::Object>& object, std::string_view name, bool method) {
  if (!object || object->kind() != rt::ObjectKind::Instance) return false;
  const rt::MemberInfo* m = object->classInfo().findMember(name);
  return m && ((m->kind == rt::MemberKind::Method) == method);
}

// A call on an object known only by name, when it has that method.
rt::Value callIfPresent(const rt::Ref<rt::Object>& object, std::string_view name,
                        std::initializer_list<rt::Value> args = {}) {
  return hasMember(object, name, true) ? callByName(object, name, args) : rt::Value();
}

double scriptNumber(const rt::Ref<rt::Object>& script, const char* name) {
  const rt::Value v = callIfPresent(script, "getVar", {rt::Value(name), rt::Value("float")});
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

bool scriptFlag(const rt::Ref<rt::Object>& script, const char* name) {
  return callIfPresent(script, "getVar", {rt::Value(name), rt::Value("bool")}).asBool();
}

const std::optional<std::string>* currentName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a ? &a->name : nullptr;
}

bool currentIs(const gx::GxSprite& sprite, std::string_view name) {
  const std::optional<std::string>* n = currentName(sprite);
  return n && *n && **n == name;
}

void setFrame(gx::GxSprite* icon, int32_t frame) {
  if (!icon || !icon->animation) return;
  if (rt::Ref<gx::GxAnimation> a = icon->animation->get_curAnim()) a->set_curFrame(frame);
}

void settleIcon(gx::GxSprite* icon) {
  if (!icon) return;
  icon->setGraphicSize(int32_t(ICON_SIZE + 0.5 * (icon->width - ICON_SIZE)));
  icon->updateHitbox();
}

// Whether the girlfriend cheers on this beat of the song: no rule (-1), in
// the song's range and the test holds (1) or fails (0).
int32_t cheerTest(const std::string& song, int32_t b) {
  if (song == "Philly Nice") return b < 250 && b != 184 && b != 216 ? int32_t(b % 16 == 8) : -1;
  if (song == "Bopeebo") return b > 5 && b < 130 ? int32_t(b % 8 == 7) : -1;
  if (song == "Blammed") return b > 30 && b < 190 && (b < 90 || b > 128) ? int32_t(b % 4 == 2) : -1;
  if (song == "Cocoa") return b < 170 && (b < 65 || (b > 130 && b < 145)) ? int32_t(b % 16 == 15) : -1;
  if (song == "Eggnog") return b > 10 && b < 220 && b != 111 ? int32_t(b % 8 == 7) : -1;
  return -1;
}

}  // namespace

void PlayState::update(double elapsed) {
  if (PlayStateChangeables::botPlay && justPressed(gx::GxKey::ONE) && camHUD) camHUD->set_visible(!camHUD->visible);
  if (useVideo && !stopUpdate && !removedVideo) {
    rt::Ref<rt::Object> video = GlobalVideo::get();
    if (video && hasMember(video, "ended", false) && rt::getProperty(rt::Value(video), "ended").asBool())
      takeVideoAway();
  }
  if (executeModchart && luaModchart && songStarted) exchangeWithScript(elapsed);
  countNotesPerSecond();
  if (justPressed(gx::GxKey::NINE) && iconP1 && iconP1->animation) {
    const bool old = currentIs(*iconP1, "bf-old");
    iconP1->animation->play(old ? (SONG ? SONG->get("player1").toString() : std::string()) : std::string("bf-old"));
  }
  if (curStage == "philly" && trainMoving && !PlayStateChangeables::Optimize) {
    trainFrameTiming += elapsed;
    if (trainFrameTiming >= TRAIN_FRAME) {
      updateTrainPos();
      trainFrameTiming = 0;
    }
  }
  MusicBeatState::update(elapsed);
  layoutScoreLine();
  Controls* controls = PlayerSettings::player1 ? PlayerSettings::player1->controls.get() : nullptr;
  if (controls && controls->get_PAUSE() && startedCountdown && canPause) pauseSong();
  if (justPressed(gx::GxKey::SEVEN)) openChartEditor();
  settleIcons();
  if (health > 2) health = 2;
  const double percent = healthBar ? healthBar->get_percent() : 50;
  setFrame(iconP1.get(), percent < 20 ? 1 : 0);
  setFrame(iconP2.get(), percent > 80 ? 1 : 0);
  advanceClock();
  followSection();
  settleZoom();
  songEvents();
  if (health <= 0) gameOver();
  if (savedFlag("resetButton") && justPressed(gx::GxKey::R)) gameOver();
  spawnNote();
  if (generatedMusic) notePass();
  if (savedFlag("cpuStrums")) resetCpuStrums();
  if (!inCutscene) keyShit();
}

void PlayState::exchangeWithScript(double elapsed) {
  const rt::Ref<rt::Object>& script = luaModchart;
  callIfPresent(script, "setVar", {rt::Value("songPos"), rt::Value(Conductor::songPosition)});
  callIfPresent(script, "setVar", {rt::Value("hudZoom"), rt::Value(camHUD ? camHUD->zoom : 1)});
  callIfPresent(script, "setVar",
                {rt::Value("cameraZoom"), rt::Value(gx::GxG::camera ? gx::GxG::camera->zoom : 1)});
  callIfPresent(script, "executeState", {rt::Value("update"), rt::Value(rt::newArray({rt::Value(elapsed)}))});
  for (const rt::Ref<WiggleEffect>& w : luaWiggles) {
    GX_TRACE("wiggle le gaming");
    if (w) w->update(elapsed);
  }
  if (gx::GxG::camera) gx::GxG::camera->set_angle(scriptNumber(script, "cameraAngle"));
  if (camHUD) camHUD->set_angle(scriptNumber(script, "camHudAngle"));
  const bool hud = !scriptFlag(script, "showOnlyStrums");
  gx::GxBasic* const items[] = {healthBarBG.get(), tolvaEngineWatermark.get(), healthBar.get(),
                                iconP1.get(),      iconP2.get(),               scoreTxt.get()};
  for (gx::GxBasic* item : items)
    if (item) item->set_visible(hud);
  const bool p1 = scriptFlag(script, "strumLine1Visible");
  const bool p2 = scriptFlag(script, "strumLine2Visible");
  for (int32_t i = 0; i < 4; ++i) {
    if (gx::GxSprite* s = strumLineNotes ? strumLineNotes->memberAt(i) : nullptr) s->set_visible(p1);
    if (gx::GxSprite* s = playerStrums && i < playerStrums->length ? playerStrums->memberAt(i) : nullptr)
      s->set_visible(p2);
  }
}

void PlayState::countNotesPerSecond() {
  const double now = wallClockMs();
  for (size_t i = notesHitArray.size(); i-- > 0;) {
    if (i >= notesHitArray.size() || !(notesHitArray[i] + NPS_WINDOW_MS < now)) continue;
    const double stamp = notesHitArray[i];
    for (auto it = notesHitArray.begin(); it != notesHitArray.end(); ++it) {
      if (*it != stamp) continue;
      notesHitArray.erase(it);
      break;
    }
  }
  nps = int32_t(notesHitArray.size());
  if (nps > maxNPS) maxNPS = nps;
}

void PlayState::layoutScoreLine() {
  if (!scoreTxt) return;
  // The line reads these and the judgement counters; between hits none
  // changes, so the text is neither made nor drawn again.
  const std::array<double, 10> from{double(songScore), double(songScoreDef), double(nps),   double(maxNPS),
                                    accuracy,          double(misses),       double(shits), double(bads),
                                    double(goods),     PlayStateChangeables::botPlay ? 1.0 : 0.0};
  if (!scoreLineMade_ || from != scoreLineFrom_) {
    Ratings::writeRanking(scoreLine_, songScore, songScoreDef, nps, maxNPS, accuracy);
    if (scoreLine_ != scoreTxt->text) scoreTxt->assignText(scoreLine_);
    scoreLineFrom_ = from;
    scoreLineMade_ = true;
  }
  scoreTxt->x = originalX - double(rt::utf8::length(scoreTxt->text)) * scoreTxt->frameHeight * 0.5 + 335;
}

rt::Value PlayState::makeByName(const char* className, std::initializer_list<rt::Value> args) {
  const rt::Value cls = rt::resolveClass(className);
  if (cls.isNull()) {
    GX_TRACE(std::string(className) + " is not available");
    return {};
  }
  return rt::createInstance(cls, rt::Args(args.begin(), args.size()));
}

void PlayState::pauseSong() {
  persistentUpdate = false;
  persistentDraw = true;
  paused = true;
  if (gx::GxG::random && gx::GxG::random->float_(0, 100) < ALTERNATE_PAUSE_CHANCE) {
    GX_TRACE("LUTEBOX MAN EASTER EGG");
    const rt::Value next = makeByName(ALTERNATE_PAUSE_CLASS, {});
    if (auto* state = next.as<gx::GxState>()) {
      gx::GxG::switchState(rt::Ref<gx::GxState>(state));
      return;
    }
    // Without the alternative screen the ordinary overlay opens, so a pause
    // never leaves the song frozen with nothing to resume it.
  }
  if (!scratchPoint_) scratchPoint_ = rt::New<gx::GxPoint>();
  if (boyfriend) boyfriend->getScreenPosition(scratchPoint_);
  const rt::Value overlay = makeByName(PAUSE_CLASS, {rt::Value(scratchPoint_->x), rt::Value(scratchPoint_->y)});
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
}

void PlayState::takeVideoAway() {
  remove(videoSprite);
  stopListeningToFocus();
  removedVideo = true;
}

void PlayState::openChartEditor() {
  if (useVideo) {
    callIfPresent(GlobalVideo::get(), "stop");
    takeVideoAway();
  }
  DiscordClient::changePresence("Chart Editor", "", "", true);
  const rt::Value editor = makeByName(CHART_EDITOR_CLASS, {});
  if (auto* state = editor.as<gx::GxState>()) gx::GxG::switchState(rt::Ref<gx::GxState>(state));
  stopListeningToKeys();
  if (luaModchart) {
    callIfPresent(luaModchart, "die");
    luaModchart = nullptr;
  }
}

void PlayState::settleIcons() {
  settleIcon(iconP1.get());
  settleIcon(iconP2.get());
  if (!healthBar) return;
  const double r = 100 - healthBar->get_percent();
  const double at = healthBar->x + healthBar->width * r * 0.01;
  if (iconP1) iconP1->x = at - ICON_OFFSET;
  if (iconP2) iconP2->x = at - (iconP2->width - ICON_OFFSET);
}

void PlayState::advanceClock() {
  if (startingSong) {
    if (!startedCountdown) return;
    Conductor::songPosition += gx::GxG::elapsed * 1000;
    if (Conductor::songPosition >= 0) startSong();
    return;
  }
  Conductor::songPosition += gx::GxG::elapsed * 1000;
  songPositionBar = Conductor::songPosition;
  if (paused) return;
  const int32_t ticks = gx::GxG::game ? gx::GxG::game->ticks : 0;
  songTime += ticks - previousFrameTime;
  previousFrameTime = ticks;
  if (Conductor::lastSongPos != Conductor::songPosition) {
    songTime = (songTime + Conductor::songPosition) / 2;
    Conductor::lastSongPos = Conductor::songPosition;
  }
}

void PlayState::followSection() {
  if (!generatedMusic || !SONG) return;
  const rt::Array* sections = SONG->get("notes").as<rt::Array>();
  const rt::Record* section =
      sections ? sections->get(int32_t(std::trunc(curStep / 16.0))).as<rt::Record>() : nullptr;
  if (!section) return;
  cheer();
  const bool mustHit = section->get("mustHitSection").asBool();
  if (luaModchart) callIfPresent(luaModchart, "setVar", {rt::Value("mustHit"), rt::Value(mustHit)});
  turnCamera(mustHit);
}

void PlayState::cheer() {
  if (!allowedToHeadbang || !gf) return;
  if (!currentIs(*gf, "danceLeft") && !currentIs(*gf, "danceRight") && !currentIs(*gf, "idle")) return;
  const int32_t test = cheerTest(curSong, curBeat);
  if (test < 0) return;
  if (test == 0) {
    triggeredAlready = false;
  } else if (!triggeredAlready) {
    gf->playAnim("cheer");
    triggeredAlready = true;
  }
}

void PlayState::turnCamera(bool playerTurn) {
  Character* singer = playerTurn ? static_cast<Character*>(boyfriend.get()) : dad.get();
  if (!singer || !camFollow) return;
  if (!scratchPoint_) scratchPoint_ = rt::New<gx::GxPoint>();
  singer->getMidpoint(scratchPoint_);
  const double mx = scratchPoint_->x;
  const double my = scratchPoint_->y;
  const double target = playerTurn ? mx - 100 : mx + 150;
  if (camFollow->x == target) return;
  // The script's offsets count in whole pixels.
  const double ox = luaModchart ? std::trunc(scriptNumber(luaModchart, "followXOffset")) : 0;
  const double oy = luaModchart ? std::trunc(scriptNumber(luaModchart, "followYOffset")) : 0;
  camFollow->setPosition(target + ox, my - 100 + oy);
  if (luaModchart)
    callIfPresent(luaModchart, "executeState",
                  {rt::Value(playerTurn ? "playerOneTurn" : "playerTwoTurn"), rt::Value(rt::newArray({}))});
  if (playerTurn) {
    if (curStage == "limo") {
      camFollow->x = mx - 300;
    } else if (curStage == "mall") {
      camFollow->y = my - 200;
    } else if (curStage == "school" || curStage == "schoolEvil") {
      camFollow->x = mx - 200;
      camFollow->y = my - 200;
    }
    return;
  }
  const std::string& who = dad->curCharacter;
  if (who == "marlo" || who == "marloX" || who == "mom") {
    camFollow->y = my;
  } else if (who == "senpai" || who == "senpai-angry") {
    camFollow->y = my - 430;
    camFollow->x = mx - 100;
  }
  if (who == "mom" && vocals) vocals->set_volume(1);
}

void PlayState::settleZoom() {
  if (!camZooming) return;
  if (gx::GxG::camera)
    gx::GxG::camera->set_zoom(defaultCamZoom + SETTLE * (gx::GxG::camera->zoom - defaultCamZoom));
  if (camHUD) camHUD->set_zoom(1 + SETTLE * (camHUD->zoom - 1));
}

void PlayState::songEvents() {
  if (curSong == "Fresh") {
    switch (curBeat) {
      case 16:
        camZooming = true;
        gfSpeed = 2;
        break;
      case 48: gfSpeed = 1; break;
      case 80: gfSpeed = 2; break;
      case 112: gfSpeed = 1; break;
      default: break;
    }
  } else if (curSong == "Bopeebo") {
    if ((curBeat == 128 || curBeat == 129 || curBeat == 130) && vocals) vocals->set_volume(0);
  }
}

void PlayState::gameOver() {
  // Once: without an overlay to stop the updates, later frames would repeat it.
  if (!boyfriend || boyfriend->stunned) return;
  boyfriend->stunned = true;
  persistentUpdate = false;
  persistentDraw = false;
  paused = true;
  if (vocals) vocals->stop();
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->stop();
  if (!scratchPoint_) scratchPoint_ = rt::New<gx::GxPoint>();
  boyfriend->getScreenPosition(scratchPoint_);
  const rt::Value overlay = makeByName(GAME_OVER_CLASS, {rt::Value(scratchPoint_->x), rt::Value(scratchPoint_->y)});
  if (auto* sub = overlay.as<gx::GxSubState>()) openSubState(rt::Ref<gx::GxSubState>(sub));
  DiscordClient::changePresence("GAME OVER -- " + (SONG ? SONG->get("song").toString() : std::string()) + " (" +
                                    storyDifficultyText + ") " + Ratings::GenerateLetterRank(accuracy),
                                "\nAcc: " + rt::numberToString(HelperFunctions::truncateFloat(accuracy, 2)) +
                                    "% | Score: " + std::to_string(songScore) +
                                    " | Misses: " + std::to_string(misses),
                                iconRPC);
}

void PlayState::spawnNote() {
  if (unspawnNotes.empty() || !unspawnNotes.front() || !notes) return;
  if (!(unspawnNotes.front()->strumTime - Conductor::songPosition < SPAWN_AHEAD_MS)) return;
  rt::Ref<Note> note = unspawnNotes.front();
  notes->add(note);
  unspawnNotes.erase(unspawnNotes.begin());
}

void PlayState::resetCpuStrums() {
  if (!cpuStrums) return;
  cpuStrums->walkMembers([](gx::GxSprite& strum) {
    if (!strum.animation || !strum.animation->get_finished()) return;
    strum.animation->play("static");
    strum.centerOffsets();
  });
}

}  // namespace game
