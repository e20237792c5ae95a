// The stage while the song plays: the train's frames, the chart section's
// camera turn and the girlfriend's cheers, the zoom settling back, the
// songs' own events, the beat reactions (chance draws come from the shared
// generator in a fixed order, taken whenever their step is reached), the
// step's opponent swap and presence, the opponent's singing, and the moving
// props: the car of the limo stage, the train of the philly stage and the
// lightning of the haunted house, each doing nothing while "distractions"
// is off (and then drawing no random number).
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/HelperFunctions.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/DiscordClient.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayStage.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/play/WiggleEffect.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

// In seconds, compared in moveTrain() with the summed frame times.
constexpr double TRAIN_FRAME = 1.0 / 24;
// The share of the zoom's excess that survives one settleZoom() call.
constexpr double SETTLE = 0.95;
// Tested before a pulse is added, so a pulse may end above it: 1.345 passes and becomes 1.36.
constexpr double MAX_PULSE_ZOOM = 1.35;
constexpr double GAME_PULSE = 0.015;
constexpr double HUD_PULSE = 0.03;
constexpr double MARLO_DRAIN = 0.015;
constexpr double SPLASH_SECONDS = 0.5;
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
constexpr double FALLBACK_STEP = 1.0 / 60;
// Indexed by lane, 0 to 3; opponentSings() checks the lane before it looks here.
const char* const SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
// The songs whose girlfriend headbangs.
constexpr const char* HEADBANG_SONGS[] = {"Blammed", "Bopeebo", "Cocoa", "Eggnog", "Philly Nice"};

bool distractions() { return savedFlag("distractions"); }

// Without a sound front end nothing plays. Callers that pick the key at random have drawn their
// number by then, so the generator advances either way.
void playSound(const std::string& key, double volume) {
  if (gx::GxG::sound) gx::GxG::sound->play(rt::Value(Paths::sound(key)), volume);
}

// A chance test: one draw from the shared generator, below the percentage.
bool chance(double percent) { return gx::GxG::random->float_(0, 100) < percent; }

// The step the game loop aims at: the variable step can be 0 (the first
// frame after a pause), which no speed can be divided by.
double frameStep() {
  // With a step of 0 and an update rate of 60 this gives 1/60; the fallback serves a rate that is
  // itself 0 or less.
  const double step = gx::GxG::elapsed;
  if (step > 0) return step;
  return gx::GxG::updateFramerate > 0 ? 1.0 / gx::GxG::updateFramerate : FALLBACK_STEP;
}

// Null means no animation is current; a non-null result may still hold an empty name, so callers
// test both. The pointer reaches inside the animation while the local reference ends here, so it
// is for immediate use, as long as the sprite keeps that animation.
const std::optional<std::string>* eventAnimationName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a ? &a->name : nullptr;
}

bool animationIs(const gx::GxSprite& sprite, std::string_view name) {
  const std::optional<std::string>* n = eventAnimationName(sprite);
  return n && *n && **n == name;
}

// Searching backwards from position 0 can match at the very start only, so "singUP-alt" passes for
// "sing" and a name with "sing" further in does not.
bool animationStartsWith(const gx::GxSprite& sprite, const char* prefix) {
  const std::optional<std::string>* n = eventAnimationName(sprite);
  return n && *n && (*n)->rfind(prefix, 0) == 0;
}

// A character without an offset table counts as lacking the animation.
bool hasOffset(const Character& c, const char* name) { return c.animOffsets() && c.animOffsets()->exists(name); }

// The true restarts an animation that is already running, so a prop begins again on the beat
// instead of finishing its old cycle.
void playForced(gx::GxSprite* s, const char* name) {
  if (s && s->animation) s->animation->play(name, true);
}

// The chart section of a step, or null.
const ChartSection* sectionOf(int32_t step, bool truncate) { return songSetup().chart().sectionAt(step, truncate); }

// Compares the name stored in the chart, letter case included. Other tests in these methods use
// scene_.curSong(), so the two sources are not interchangeable.
bool chartSongIs(const char* name) { return songSetup().chart().songName() == name; }

// Whether the girlfriend cheers on this beat of the song: no rule (-1), in
// the song's range and the test holds (1) or fails (0).
int32_t cheerTest(const std::string& song, int32_t b) {
  // The conditional binds looser than the && chain, so the whole range is its condition. Beat 24
  // gives 1 (24 % 16 is 8) and beat 25 gives 0. Beats 184 and 216 also leave 8, but are excluded
  // and give -1, which makes cheer() leave its flag alone.
  if (song == "Philly Nice") return b < 250 && b != 184 && b != 216 ? int32_t(b % 16 == 8) : -1;
  if (song == "Bopeebo") return b > 5 && b < 130 ? int32_t(b % 8 == 7) : -1;
  if (song == "Blammed") return b > 30 && b < 190 && (b < 90 || b > 128) ? int32_t(b % 4 == 2) : -1;
  if (song == "Cocoa") return b < 170 && (b < 65 || (b > 130 && b < 145)) ? int32_t(b % 16 == 15) : -1;
  // Beat 111 would match (111 % 8 is 7), so it is taken out by name.
  if (song == "Eggnog") return b > 10 && b < 220 && b != 111 ? int32_t(b % 8 == 7) : -1;
  return -1;
}

// Twelve characters hold the longest int32_t, the 11 of -2147483648, so the conversion cannot run
// out of room. Appending the digits directly avoids a temporary string.
void appendInt(std::string& out, int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void appendChartSong(std::string& out) { out += songSetup().chart().songName(); }

std::string chartSongText() { return songSetup().chart().songName(); }

}  // namespace

// ---- The frame ----------------------------------------------------------------

void PlayStage::songStarts() {
  // Cleared first, since the loop only ever turns it on. The result gates cheer() until the next
  // song start.
  allowedToHeadbang_ = false;
  for (const char* song : HEADBANG_SONGS) allowedToHeadbang_ = allowedToHeadbang_ || scene_.curSong() == song;
}

void PlayStage::moveTrain(double elapsed) {
  if (songSetup().curStage != "philly" || !trainMoving_ || PlayStateChangeables::Optimize) return;
  // The sum goes back to zero after a move and the remainder is dropped. With frames of 1/60 s the
  // third one reaches 0.05, past 0.0417, so the train moves on every third frame.
  trainFrameTiming_ += elapsed;
  if (trainFrameTiming_ >= TRAIN_FRAME) {
    updateTrainPos();
    trainFrameTiming_ = 0;
  }
}

void PlayStage::followSection() {
  if (!songSetup().song()) return;
  // Without a section there is neither a cheer nor a camera turn. The script learns whose section
  // it is before turnCamera() calls its turn functions.
  const ChartSection* section = sectionOf(scene_.step(), true);
  if (!section) return;
  cheer();
  const bool mustHit = section->mustHitSection;
  script_->setMustHit(mustHit);
  turnCamera(mustHit);
}

void PlayStage::cheer() {
  if (!allowedToHeadbang_ || !gf) return;
  // A cheer may replace only her resting animations. While something else plays, the flag below
  // also stays as it is.
  if (!animationIs(*gf, "danceLeft") && !animationIs(*gf, "danceRight") && !animationIs(*gf, "idle")) return;
  const int32_t test = cheerTest(scene_.curSong(), scene_.beat());
  if (test < 0) return;
  // The flag limits her to one cheer per matching beat, however often this runs within it. In
  // Bopeebo beat 7 gives 1: she cheers and the flag is set, so later calls in beat 7 do nothing.
  // Beat 8 gives 0 and clears it, ready for beat 15.
  if (test == 0) {
    triggeredAlready_ = false;
  } else if (!triggeredAlready_) {
    gf->playAnim("cheer");
    triggeredAlready_ = true;
  }
}

void PlayStage::turnCamera(bool playerTurn) {
  Character* singer = playerTurn ? static_cast<Character*>(boyfriend.get()) : dad.get();
  if (!singer || !camFollow_) return;
  // Made on the first turn and then reused, so following the singer allocates no new point each
  // time.
  if (!scratchPoint_) scratchPoint_ = rt::New<gx::GxPoint>();
  singer->getMidpoint(scratchPoint_);
  const double mx = scratchPoint_->x;
  const double my = scratchPoint_->y;
  const double target = playerTurn ? mx - 100 : mx + 150;
  // An exact test on x alone: when the follow point already sits on the plain target, nothing
  // below runs, the script's turn functions included.
  if (camFollow_->x == target) return;
  // The script's offsets count in whole pixels.
  const double ox = std::trunc(script_->followXOffset());
  const double oy = std::trunc(script_->followYOffset());
  camFollow_->setPosition(target + ox, my - 100 + oy);
  if (playerTurn) script_->playerOneTurn();
  else script_->playerTwoTurn();
  const std::string& curStage = songSetup().curStage;
  // The stage's values are assigned after the script's turn function and replace the coordinate
  // outright, so the script's offset on that axis is dropped. "limo" sets x only and keeps the y
  // computed above, offset included.
  if (playerTurn) {
    if (curStage == "limo") {
      camFollow_->x = mx - 300;
    } else if (curStage == "mall") {
      camFollow_->y = my - 200;
    } else if (curStage == "school" || curStage == "schoolEvil") {
      camFollow_->x = mx - 200;
      camFollow_->y = my - 200;
    }
    return;
  }
  // Reached on the opponent's turn, where the singer tested for null above was dad.
  const std::string& who = dad->curCharacter();
  if (who == "marlo" || who == "marloX" || who == "mom") {
    camFollow_->y = my;
  } else if (who == "senpai" || who == "senpai-angry") {
    camFollow_->y = my - 430;
    camFollow_->x = mx - 100;
  }
  if (who == "mom") clock_.setVocalsVolume(1);
}

void PlayStage::settleZoom() {
  if (!camZooming_) return;
  // Each call keeps 95% of the distance to the resting zoom, so a pulse fades quickly at first and
  // then slowly. A HUD at 1.03 goes to 1.0285 and then to about 1.0271. The game camera rests at
  // defaultCamZoom_, the HUD at 1.
  if (gx::GxG::camera)
    gx::GxG::camera->set_zoom(defaultCamZoom_ + SETTLE * (gx::GxG::camera->zoom - defaultCamZoom_));
  if (camHUD_) camHUD_->set_zoom(1 + SETTLE * (camHUD_->zoom - 1));
}

void PlayStage::songEvents() {
  const std::string& curSong = scene_.curSong();
  const int32_t curBeat = scene_.beat();
  if (curSong == "Fresh") {
    // These cases assign fixed values, so running them several times within one beat changes
    // nothing more. A gfSpeed_ of 2 makes beatScenery() let her dance on every second beat.
    switch (curBeat) {
      case 16:
        camZooming_ = true;
        gfSpeed_ = 2;
        break;
      case 48: gfSpeed_ = 1; break;
      case 80: gfSpeed_ = 2; break;
      case 112: gfSpeed_ = 1; break;
      default: break;
    }
  } else if (curSong == "Bopeebo") {
    if (curBeat == 128 || curBeat == 129 || curBeat == 130) clock_.setVocalsVolume(0);
  }
}

void PlayStage::updateWiggles(double elapsed) {
  for (const rt::Ref<WiggleEffect>& w : luaWiggles_) {
    GX_TRACE("wiggle le gaming");
    if (w) w->update(elapsed);
  }
}

// ---- The beats ------------------------------------------------------------------

void PlayStage::beatSingers() {
  // When the opponent slot holds "gf", the general dance at the end is skipped for her. In
  // Tutorial she sways by the beat's parity instead: left on odd beats, right on even ones.
  const bool gfOpponent = dad && dad->curCharacter() == "gf";
  const int32_t curBeat = scene_.beat();
  if (scene_.curSong() == "Tutorial" && gfOpponent) {
    if (curBeat % 2 == 1 && hasOffset(*dad, "danceLeft")) dad->playAnim("danceLeft");
    if (curBeat % 2 == 0 && hasOffset(*dad, "danceRight")) dad->playAnim("danceRight");
  }
  const ChartSection* section = sectionOf(scene_.step(), false);
  if (!section) return;
  if (section->changeBPM) Conductor::changeBPM(section->bpm.value_or(0));
  // The opponent dances while the section belongs to the player; in his own sections his singing
  // animations are left alone.
  if (section->mustHitSection && dad && !gfOpponent) dad->dance();
}

void PlayStage::beatCameras() {
  // Stands before the "camzoom" test, so the wiggle advances even when camera pulses are switched
  // off.
  if (wiggleShit_) wiggleShit_->update(Conductor::crochet);
  if (!savedFlag("camzoom")) return;
  rt::Ref<gx::GxCamera> cam = gx::GxG::camera;
  if (!cam) return;
  auto pulse = [&] {
    cam->set_zoom(cam->zoom + GAME_PULSE);
    if (camHUD_) camHUD_->set_zoom(camHUD_->zoom + HUD_PULSE);
  };
  const int32_t curBeat = scene_.beat();
  // In beats 168 to 199 this pulses on every beat, and the test after it may add a second pulse on
  // every fourth. On beat 168 a zoom of 1.05 becomes 1.065 and then 1.08. The second test reads
  // the raised zoom, so reaching the limit stops it.
  if (rt::toLowerCase(scene_.curSong()) == "milf" && curBeat >= 168 && curBeat <= 199 && camZooming_ &&
      cam->zoom < MAX_PULSE_ZOOM)
    pulse();
  if (camZooming_ && cam->zoom < MAX_PULSE_ZOOM && curBeat % 4 == 0) pulse();
}

void PlayStage::beatScenery() {
  const int32_t curBeat = scene_.beat();
  const std::string& curSong = scene_.curSong();
  // gfSpeed_ can be set by name from outside, and a remainder by 0 is undefined; the lower bound
  // of 1 prevents that.
  if (gf && curBeat % std::max(gfSpeed_, 1) == 0) gf->dance();
  // Idle comes before "hey" so that on a beat wanting both, the forced "hey" is what remains. A
  // running animation whose name begins with "sing" is not interrupted by idle.
  if (boyfriend && !animationStartsWith(*boyfriend, "sing")) boyfriend->playAnim("idle");
  if (boyfriend && curBeat % 8 == 7 && curSong == "Bopeebo") boyfriend->playAnim("hey", true);
  // The bounds leave two beats, 31 and 47; beat 15 fits the remainder but is too early.
  if (curBeat % 16 == 15 && chartSongIs("Tutorial") && dad && dad->curCharacter() == "gf" && curBeat > 16 &&
      curBeat < 48) {
    if (boyfriend) boyfriend->playAnim("hey", true);
    dad->playAnim("cheer", true);
  }

  const bool distracting = distractions();
  const std::string& curStage = songSetup().curStage;
  if (curStage == "limo") {
    if (distracting) {
      // Distractions turned on after creation find no dancers: skip them.
      if (grpLimoDancers_) grpLimoDancers_->walkMembers([](BackgroundDancer& d) { d.dance(); });
      // The draw stands before the flag, so this test uses one number whether or not the car may
      // go.
      if (chance(10) && fastCarCanDrive_) fastCarDrive();
    }
  } else if (curStage == "mall") {
    if (distracting) {
      playForced(upperBoppers_.get(), "bop");
      playForced(bottomBoppers_.get(), "bop");
      playForced(santa_.get(), "idle");
    }
  } else if (curStage == "philly") {
    if (distracting) {
      // Counts the beats without a train. The count must pass 8 before the next one may start.
      if (!trainMoving_) trainCooldown_ += 1;
      if (curBeat % 4 == 0 && phillyCityLights_) {
        // All lights go dark before one is picked, so at most one window light shows. The draw
        // includes both ends, hence length - 1.
        phillyCityLights_->walkMembers([](gx::GxSprite& light) { light.set_visible(false); });
        curLight_ = gx::GxG::random->int_(0, phillyCityLights_->length - 1);
        if (gx::GxSprite* light = phillyCityLights_->memberAt(curLight_)) light->set_visible(true);
      }
    }
    // The draw stands before the train, cooldown and "distractions" tests, so beats 4, 12, 20 and
    // so on use one number even when no train can come. The cooldown restarts between -4 and 0,
    // which asks for 9 to 13 counted beats before another start.
    if (curBeat % 8 == 4 && chance(30) && !trainMoving_ && trainCooldown_ > 8 && distracting) {
      trainCooldown_ = gx::GxG::random->int_(-4, 0);
      trainStart();
    }
  } else if (curStage == "school") {
    if (distracting && bgGirls_) bgGirls_->dance();
  }
  // After a strike on beat 40 with an offset of 8, beat 49 is the first that can strike again. On
  // the halloween stage the chance is drawn before that gap is checked, so it uses a number on
  // every beat.
  if (isHalloween_ && chance(10) && curBeat > lightningStrikeBeat_ + lightningOffset_ && savedFlag("distractions"))
    lightningStrikeShit();
}

// ---- The steps and the opponent ---------------------------------------------------

void PlayStage::onStep() {
  // The step is compared first, so the name is put in lower case on that one step only.
  if (scene_.step() == CONFLICT_SWAP_STEP && rt::toLowerCase(scene_.curSong()) == "conflict") swapConflictOpponent();
}

void PlayStage::swapConflictOpponent() {
  // The new opponent takes the old one's slot, so the drawing order holds.
  scene_.removeMember(dad);
  // dad must still point at the old character during the removal above, so it is replaced only
  // afterwards. The name "marlo" also selects the camera height in turnCamera() and the hits in
  // opponentSings().
  dad = rt::New<Character>(-350, 40, "marlo", false);
  scene_.addMember(dad);
}

void PlayStage::opponentSings(int32_t lane) {
  // From the opponent's first note on, the beat pulses and the zoom settling are active; Tutorial
  // leaves the flag alone.
  if (!chartSongIs("Tutorial")) camZooming_ = true;
  const ChartSection* section = sectionOf(scene_.step(), false);
  const char* alt = section && section->altAnim ? "-alt" : "";
  // Lane 2 in a section with altAnim plays "singUP-alt". A lane outside 0 to 3 plays nothing, but
  // the marlo check below still runs.
  if (dad && lane >= 0 && lane < 4) dad->playAnim(std::string(SING[lane]) + alt, true);
  if (dad && (dad->curCharacter() == "marlo" || dad->curCharacter() == "marloX")) marloHit();
}

void PlayStage::marloHit() {
  if (gx::GxG::camera) gx::GxG::camera->shake(0.005, 0.2);
  // Only the split stages make the splash; the shake and drain need none.
  if (splst_) splst_->set_visible(true);
  if (isDorizezoziduz_) score_.drain(MARLO_DRAIN);
  // Made once and shared by all the splash timers; it looks at splst_ when it fires, so the sprite
  // may be gone by then.
  if (!hideSplash_) hideSplash_ = rt::fn([this](rt::Args) -> rt::Value {
    if (splst_) splst_->set_visible(false);
    return {};
  });
  // Each hit has its own timer; finished ones are started again.
  for (const rt::Ref<gx::GxTimer>& t : splashTimers_) {
    // A timer still in the manager is running and is passed over. Three hits within half a second
    // end up with three timers, and a later hit reuses the first free one, so the list grows only
    // to the largest overlap.
    if (t->_inManager) continue;
    t->start(SPLASH_SECONDS, hideSplash_);
    return;
  }
  splashTimers_.push_back(rt::New<gx::GxTimer>());
  splashTimers_.back()->start(SPLASH_SECONDS, hideSplash_);
}

// ---- The presence -------------------------------------------------------------------

std::string PlayStage::presenceDetails() const {
  return detailsText_ + " " + songSetup().chart().songName() + " (" + storyDifficultyText_ + ") " +
         Ratings::GenerateLetterRank(score_.accuracy());
}

std::string PlayStage::presenceState() const {
  const ScoreKeeper& score = score_;
  // This text begins with a line break; buildPresenceState() makes the same text without it.
  return "\nAcc: " + rt::numberToString(HelperFunctions::truncateFloat(score.accuracy(), 2)) +
         "% | Score: " + std::to_string(score.songScore()) + " | Misses: " + std::to_string(songTallies().misses);
}

// Writes into the caller's string, which keeps its storage from one call to the next.
void PlayStage::buildPresenceState(std::string& out) const {
  const ScoreKeeper& score = score_;
  out.clear();
  out += "Acc: ";
  out += rt::numberToString(HelperFunctions::truncateFloat(score.accuracy(), 2));
  out += "% | Score: ";
  appendInt(out, score.songScore());
  out += " | Misses: ";
  appendInt(out, songTallies().misses);
}

void PlayStage::fillSongPresence(std::string_view lead, std::string_view separator) {
  // Cleared before lead is read, so lead must not be a view into stepDetails_. The separator is
  // the gap before the song name: sendPausePresence() passes none, because its lead already ends
  // in a space.
  stepDetails_.clear();
  stepDetails_ += lead;
  stepDetails_ += separator;
  appendChartSong(stepDetails_);
  stepDetails_ += " (";
  stepDetails_ += storyDifficultyText_;
  stepDetails_ += ") ";
  stepDetails_ += Ratings::GenerateLetterRank(score_.accuracy());
  buildPresenceState(stepState_);
}

void PlayStage::sendSongPresence() {
  fillSongPresence(detailsText_, " ");
  // The last argument is the part of the song still to play: its length less the current position.
  DiscordClient::changePresence(stepDetails_, stepState_, iconRPC_, true,
                                clock_.songLength() - Conductor::songPosition);
}

void PlayStage::sendPausePresence() {
  fillSongPresence("PAUSED on ", "");
  DiscordClient::changePresence(stepDetails_, stepState_, iconRPC_);
}

void PlayStage::sendResumePresence(bool songRunning, double songLength) {
  // A running song sends the full texts and the time left, using the length the caller passes in.
  // Otherwise the first text is detailsText_ alone, and the song, difficulty and rank move to the
  // second.
  if (songRunning)
    DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC_, true,
                                  songLength - Conductor::songPosition);
  else
    DiscordClient::changePresence(detailsText_, songSetup().chart().songName() + " (" + storyDifficultyText_ + ") " +
                                                    Ratings::GenerateLetterRank(score_.accuracy()),
                                  iconRPC_);
}

void PlayStage::sendPresence() { DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC_); }

void PlayStage::sendGameOverPresence() {
  const ScoreKeeper& score = score_;
  DiscordClient::changePresence("GAME OVER -- " + chartSongText() + " (" + storyDifficultyText_ + ") " +
                                    Ratings::GenerateLetterRank(score.accuracy()),
                                "\nAcc: " + rt::numberToString(HelperFunctions::truncateFloat(score.accuracy(), 2)) +
                                    "% | Score: " + std::to_string(score.songScore()) +
                                    " | Misses: " + std::to_string(songTallies().misses),
                                iconRPC_);
}

// ---- The props -------------------------------------------------------------------------

void PlayStage::resetFastCar() {
  if (!distractions()) return;
  // Drawn before the car is checked, so the shared generator advances equally with or without a
  // car sprite.
  const int32_t y = gx::GxG::random->int_(140, 250);
  if (fastCar_) {
    fastCar_->x = CAR_PARK_X;
    fastCar_->y = y;
    fastCar_->velocity->x = 0;
  }
  // Opens the gate that fastCarDrive() closed, so a beat may launch the car again.
  fastCarCanDrive_ = true;
}

void PlayStage::fastCarDrive() {
  if (!distractions()) return;
  playSound("carPass" + std::to_string(gx::GxG::random->int_(0, 1)), CAR_VOLUME);
  // The drawn number times three is the distance covered in one frame. At 1/60 s, 170 gives 170 *
  // 60 * 3 = 30600 per second, or 510 a frame. The sound's number is drawn before this one.
  const double speed = gx::GxG::random->int_(170, 220) / frameStep() * 3;
  if (fastCar_) fastCar_->velocity->x = speed;
  fastCarCanDrive_ = false;
  // One timer for every drive: a drive while the last one still runs
  // starts its two seconds again.
  if (!carTimer_) {
    carTimer_ = rt::New<gx::GxTimer>();
    carParks_ = rt::fn([this](rt::Args) -> rt::Value {
      // The timer can fire after the scene has been left; the car is then not touched.
      if (!scene_.left()) resetFastCar();
      return {};
    });
  }
  carTimer_->start(CAR_PARK_SECONDS, carParks_);
}

void PlayStage::trainStart() {
  if (!distractions()) return;
  trainMoving_ = true;
  // Started only if silent, so a sound in progress keeps its position, which updateTrainPos()
  // reads to time the train's arrival.
  if (trainSound_ && !trainSound_->get_playing()) trainSound_->play(true);
}

void PlayStage::updateTrainPos() {
  if (!distractions()) return;
  // The train waits off screen until its sound reaches the mark. startedMoving_ then stays set
  // until trainReset(), so the train keeps running after the sound has ended.
  if (trainSound_ && trainSound_->get_time() >= TRAIN_MOVES_AFTER) {
    startedMoving_ = true;
    if (gf) gf->playAnim("hairBlow");
  }
  if (!startedMoving_ || !phillyTrain_) return;
  phillyTrain_->x -= TRAIN_STEP;
  // Jumping back makes one sprite pass for a long train. From -1150 it goes to -1550, -1950 and
  // -2350, then wraps, so each further car takes three moves. Once the count is used up the
  // wrapping stops, and eight moves take it from -1150 to -4350, where it is reset.
  if (phillyTrain_->x < TRAIN_WRAP_BELOW && !trainFinishing_) {
    phillyTrain_->x = TRAIN_WRAP_TO;
    trainCars_ -= 1;
    if (trainCars_ <= 0) trainFinishing_ = true;
  }
  if (phillyTrain_->x < TRAIN_GONE_BELOW && trainFinishing_) trainReset();
}

void PlayStage::trainReset() {
  if (!distractions()) return;
  if (gf) gf->playAnim("hairFall");
  if (phillyTrain_) phillyTrain_->x = gx::GxG::width + 200;
  // Lets beatScenery() count the cooldown again; the cooldown's new value was already set when
  // this train started.
  trainMoving_ = false;
  trainCars_ = TRAIN_CARS;
  trainFinishing_ = false;
  startedMoving_ = false;
}

void PlayStage::lightningStrikeShit() {
  if (!distractions()) return;
  playSound("thunder_" + std::to_string(gx::GxG::random->int_(1, 2)), 1);
  if (halloweenBG_ && halloweenBG_->animation) halloweenBG_->animation->play("lightning");
  // The beat and the offset form the pause that beatScenery() tests before the next strike. The
  // offset is drawn after the thunder's number, and that order is part of the shared sequence.
  lightningStrikeBeat_ = scene_.beat();
  lightningOffset_ = gx::GxG::random->int_(8, 24);
  if (boyfriend) boyfriend->playAnim("scared", true);
  if (gf) gf->playAnim("scared", true);
}

}  // namespace game
