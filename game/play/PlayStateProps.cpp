// Step events, sub-states while playing and the stages' moving props: the
// car of the limo stage, the train of the philly stage and the lightning of
// the haunted house, each doing nothing while "distractions" is off.
#include <charconv>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Conductor.h"
#include "game/data/HelperFunctions.h"
#include "game/data/Paths.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/ByName.h"
#include "game/play/DiscordClient.h"
#include "game/play/PlayState.h"
#include "runtime/Numbers.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr double RESYNC_DRIFT = 20;  // ms between the music and the clock before a resync
constexpr int32_t CONFLICT_SWAP_STEP = 1216;
constexpr double CAR_PARK_X = -12600;
constexpr double CAR_PARK_SECONDS = 2;
constexpr double CAR_VOLUME = 0.7;
constexpr double TRAIN_MOVES_AFTER = 4700;  // ms of the train's sound
constexpr double TRAIN_STEP = 400;
constexpr double TRAIN_WRAP_BELOW = -2000;
constexpr double TRAIN_WRAP_TO = -1150;
constexpr double TRAIN_GONE_BELOW = -4000;
constexpr int32_t TRAIN_CARS = 8;
constexpr double CAM_IN_ZOOM = 1.3;
// Used only when both the variable step and the update framerate give nothing to divide by.
constexpr double FALLBACK_STEP = 1.0 / 60;

bool distractions() { return savedFlag("distractions"); }

rt::Ref<gx::GxSound> music() { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }

void playSound(const std::string& key, double volume) {
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::sound(key)), volume);
}

// The step the game loop aims at: the variable step can be 0 (the first
// frame after a pause), which no speed can be divided by.
double frameStep() {
  const double step = gx::GxG::elapsed;
  if (step > 0) return step;
  return gx::GxG::updateFramerate > 0 ? 1.0 / gx::GxG::updateFramerate : FALLBACK_STEP;
}

// Twelve characters hold any 32-bit value, the longest being -2147483648 with eleven. to_chars
// writes no terminator, so the end pointer bounds the append.
void appendInt(std::string& out, int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// A chart name that is not a string is converted to one, and a null one adds nothing.
void appendChartSong(std::string& out) {
  if (!PlayState::SONG) return;
  const rt::Value song = PlayState::SONG->get("song");
  if (song.isString()) out += song.asString();
  else if (!song.isNull()) out += song.toString();
}

}  // namespace

void PlayState::stepHit() {
  MusicBeatState::stepHit();
  rt::Ref<gx::GxSound> m = music();
  if (m && vocals) {
    const double time = m->get_time();
    // Drift is checked both ways: with the clock at 5000, music at 5021 or 4979 resyncs, while
    // 5020 does not.
    if (time > Conductor::songPosition + RESYNC_DRIFT || Conductor::songPosition - RESYNC_DRIFT > time)
      resyncVocals();
  }
  if (curStep == CONFLICT_SWAP_STEP && rt::toLowerCase(curSong) == "conflict") swapConflictOpponent();
  if (executeModchart && luaModchart) {
    // The variable is set before the script's stepHit runs, so the script reads the current step.
    callByName(luaModchart, "setVar", {rt::Value("curStep"), rt::Value(curStep)});
    callByName(luaModchart, "executeState", {rt::Value("stepHit"), rt::Value(rt::newArray({rt::Value(curStep)}))});
  }
  // Refreshed before sendStepPresence, which derives the time left from it.
  if (m) songLength = m->get_length();
  sendStepPresence();
}

void PlayState::swapConflictOpponent() {
  // The new opponent takes the old one's slot, so the drawing order holds.
  remove(dad);
  dad = rt::New<Character>(-350, 40, "marlo", false);
  add(dad);
}

// Overwrites the given string with text such as "Acc: 98.5% | Score: 12000 | Misses: 3".
void PlayState::buildPresenceState(std::string& out) const {
  out.clear();
  out += "Acc: ";
  out += rt::numberToString(HelperFunctions::truncateFloat(accuracy, 2));
  out += "% | Score: ";
  appendInt(out, songScore);
  out += " | Misses: ";
  appendInt(out, misses);
}

// Leaves its results in stepDetails and stepState, which the senders read right after. The details
// read as lead, separator, song, difficulty in brackets, then the letter rank.
void PlayState::fillSongPresence(std::string_view lead, std::string_view separator) {
  stepDetails.clear();
  stepDetails += lead;
  stepDetails += separator;
  appendChartSong(stepDetails);
  stepDetails += " (";
  stepDetails += storyDifficultyText;
  stepDetails += ") ";
  stepDetails += Ratings::GenerateLetterRank(accuracy);
  buildPresenceState(stepState);
}

void PlayState::sendStepPresence() {
  fillSongPresence(detailsText, " ");
  // The last argument is the time left in milliseconds: a length of 120000 at position 45000 gives
  // 75000.
  DiscordClient::changePresence(stepDetails, stepState, iconRPC, true, songLength - Conductor::songPosition);
}

void PlayState::sendPausePresence() {
  fillSongPresence("PAUSED on ", "");
  DiscordClient::changePresence(stepDetails, stepState, iconRPC);
}

// The music, vocals and countdown are halted only if paused is already true, so a caller that
// wants a pause must set it before opening the sub-state.
void PlayState::openSubState(rt::Ref<gx::GxSubState> subState) {
  if (paused) {
    if (rt::Ref<gx::GxSound> m = music()) {
      m->pause();
      if (vocals) vocals->pause();
    }
    sendPausePresence();
    // An unfinished countdown is frozen rather than cancelled, so it keeps the time it has run.
    if (startTimer && !startTimer->finished) startTimer->active = false;
  }
  MusicBeatState::openSubState(std::move(subState));
}

void PlayState::tweenCamIn() {
  if (!gx::GxG::camera) return;
  rt::Ref<rt::Record> to = rt::newRecord();
  to->set("zoom", rt::Value(CAM_IN_ZOOM));
  rt::Ref<rt::Record> options = rt::newRecord();
  options->set("ease", rt::Value(gx::GxEase::byName("elasticInOut")));
  // stepCrochet is in milliseconds and the tween takes seconds: four steps of 125 ms make a zoom
  // of 0.5 s.
  ownTween(gx::GxTween::tween(rt::Value(gx::GxG::camera), rt::Value(to), Conductor::stepCrochet * 4 / 1000,
                              options));
}

// Parks the car far to the left at a new random height and allows the next drive, which
// fastCarDrive had blocked.
void PlayState::resetFastCar() {
  if (!distractions()) return;
  const int32_t y = gx::GxG::random->int_(140, 250);
  if (fastCar) {
    fastCar->x = CAR_PARK_X;
    fastCar->y = y;
    fastCar->velocity->x = 0;
  }
  fastCarCanDrive = true;
}

void PlayState::fastCarDrive() {
  if (!distractions()) return;
  playSound("carPass" + std::to_string(gx::GxG::random->int_(0, 1)), CAR_VOLUME);
  // Dividing by the step turns a distance per frame into a speed per second: 170 at 60 frames a
  // second gives 30600, or 510 pixels a frame.
  const double speed = gx::GxG::random->int_(170, 220) / frameStep() * 3;
  if (fastCar) fastCar->velocity->x = speed;
  fastCarCanDrive = false;
  // One timer for every drive: a drive while the last one still runs
  // starts its two seconds again.
  if (!carTimer) {
    carTimer = rt::New<gx::GxTimer>();
    ownTimers.push_back(carTimer);
    carParks = rt::fn([this](rt::Args) -> rt::Value {
      // The timer may fire after the state is destroyed, when the car must not be touched.
      if (!destroyed) resetFastCar();
      return {};
    });
  }
  carTimer->start(CAR_PARK_SECONDS, carParks);
}

void PlayState::trainStart() {
  if (!distractions()) return;
  trainMoving = true;
  // A sound already playing is left alone, because updateTrainPos times the train by its position.
  if (trainSound && !trainSound->get_playing()) trainSound->play(true);
}

// Each call moves the train one fixed step, so its speed depends on how often this is called.
void PlayState::updateTrainPos() {
  if (!distractions()) return;
  if (trainSound && trainSound->get_time() >= TRAIN_MOVES_AFTER) {
    // Stays set until trainReset, so the train keeps moving even after the sound has ended.
    startedMoving = true;
    if (gf) gf->playAnim("hairBlow");
  }
  if (!startedMoving || !phillyTrain) return;
  phillyTrain->x -= TRAIN_STEP;
  // Jumping back makes a few cars look like a long train. From -1950 a step leads to -2350, which
  // wraps to -1150 and uses up one car.
  if (phillyTrain->x < TRAIN_WRAP_BELOW && !trainFinishing) {
    phillyTrain->x = TRAIN_WRAP_TO;
    trainCars -= 1;
    if (trainCars <= 0) trainFinishing = true;
  }
  // After the last car there is no more wrapping: the train runs on from -1150 and is reset at
  // -4350, the first step below the limit.
  if (phillyTrain->x < TRAIN_GONE_BELOW && trainFinishing) trainReset();
}

// Puts the train back beyond the right edge and restores the car count and flags, so the next
// trainStart begins a full run.
void PlayState::trainReset() {
  if (!distractions()) return;
  if (gf) gf->playAnim("hairFall");
  if (phillyTrain) phillyTrain->x = gx::GxG::width + 200;
  trainMoving = false;
  trainCars = TRAIN_CARS;
  trainFinishing = false;
  startedMoving = false;
}

void PlayState::lightningStrikeShit() {
  if (!distractions()) return;
  playSound("thunder_" + std::to_string(gx::GxG::random->int_(1, 2)), 1);
  if (halloweenBG && halloweenBG->animation) halloweenBG->animation->play("lightning");
  // The beat of this strike and a fresh random offset are stored together, so both always belong
  // to the latest strike.
  lightningStrikeBeat = curBeat;
  lightningOffset = gx::GxG::random->int_(8, 24);
  if (boyfriend) boyfriend->playAnim("scared", true);
  if (gf) gf->playAnim("scared", true);
}

}  // namespace game
