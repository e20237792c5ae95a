/*
 * Ties the separate parts of the play scene into one state object and makes their data reachable
 * by name. The constructor wires the parts to each other by reference, and construct() then runs
 * the second phase of those that need one before the base state's own. The short methods pass
 * calls on to the part that owns the data, so each value has a single home. The registration at
 * the end maps public names onto that same storage, and resetStatics() clears what outlives a
 * single play state.
 */
#include "game/play/PlayState.h"

#include <cmath>

#include "engine/core/GxTimer.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxMath.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"
#include "engine/tweens/GxTween.h"
#include "engine/ui/GxBar.h"
#include "game/data/Analysis.h"
#include "game/data/Replay.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/HealthIcon.h"
#include "game/play/HitJudge.h"
#include "game/play/Note.h"
#include "game/play/NoteCallbacks.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayerInput.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/play/WiggleEffect.h"
#include "platform/display/InputEvents.h"
#include "runtime/Record.h"

namespace game {

rt::Ref<PlayState> PlayState::instance;
// The constructor hands this to the stage, the judge and the input through a ScriptSlot, and it is
// also registered below under its own name.
rt::Ref<rt::Object> PlayState::luaModchart;

// Static data outlives a play state, so a part that gains statics of its own needs its reset
// called from here.
void PlayState::resetStatics() {
  instance = nullptr;
  luaModchart = nullptr;
  resetSongSetup();
  // Assigns fresh values into the existing object instead of replacing it. The registration below
  // keeps the addresses of its fields, and they stay good this way.
  songTallies() = SongTallies{};
  SongClock::resetStatics();
  NoteLanes::resetStatics();
  PlayerInput::resetStatics();
  ScoreKeeper::resetStatics();
  PlayHud::resetStatics();
  PlayStage::resetStatics();
}

// Members are initialised in the order the class declares them, whatever the order of this list.
// The declaration must therefore keep the clock, lanes and score ahead of the parts that
// dereference them, the judge after the HUD, stage and playback, and the input last. The lanes,
// HUD and stage receive this object while it is still being built, so their constructors must not
// rely on it being complete.
PlayState::PlayState()
    : clock_(std::make_unique<SongClock>()),
      lanes_(std::make_unique<NoteLanes>(*this)),
      score_(std::make_unique<ScoreKeeper>()),
      hud_(std::make_unique<PlayHud>(*this, *score_)),
      stage_(std::make_unique<PlayStage>(*this, *clock_, *score_, ScriptSlot(luaModchart))),
      playback_(std::make_unique<ReplayPlayback>()),
      judge_(std::make_unique<HitJudge>(*clock_, *lanes_, *score_, *hud_, *stage_, *playback_,
                                        ScriptSlot(luaModchart))),
      input_(std::make_unique<PlayerInput>(*clock_, *lanes_, *judge_, *score_, *hud_, *playback_,
                                           ScriptSlot(luaModchart))) {}

// Defined here because deleting the parts through unique_ptr needs their complete types, which the
// includes above supply. Members go in reverse order of declaration, so a part is destroyed before
// the ones it refers to.
PlayState::~PlayState() = default;

// Returns the base type, so a caller can create and start the scene without knowing the PlayState
// class.
rt::Ref<gx::GxState> newPlayState() { return rt::New<PlayState>(); }

// The second phase, for work that needs the wired parts. The two transitions are moved on to the
// base class, so they must not be used after that call.
void PlayState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  // The member initialisers gave every plain value; the lists and the two
  // objects are made here, new for each play state.
  dialogue_ = {"dad:blah blah blah", "bf:coolswag"};
  // These three parts have a second phase here, and it is finished before the base state's
  // construct() begins. The other parts are complete once their constructors have run.
  score_->construct();
  stage_->construct();
  input_->construct();
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

// The score keeper owns the health; the "health" field registered below leads to the same part.
void PlayState::setHealth(double health) { score_->setHealth(health); }

void PlayState::dropVideo() { stage_->dropVideo(); }

// The parts add sprites through this, as the stage does when it swaps the opponent. It does the
// same as addObject(), which is the one registered by name.
void PlayState::addMember(rt::Ref<gx::GxBasic> member) { add(std::move(member)); }

// Takes the object out of the scene's list; a part that still holds a reference, as the stage does
// with dad during its swap, must replace that itself.
void PlayState::removeMember(rt::Ref<gx::GxBasic> member) { remove(std::move(member)); }

// The count is in addition to what is there: with 40 members and 100 more, room is made for 140.
// Only capacity changes, not the list's contents, and before the list exists the call does
// nothing.
void PlayState::reserveMembers(size_t more) {
  if (members) members->reserve(members->size() + more);
}

// Refers to the stage's own camera slot instead of keeping a second one here, so a camera the
// stage sets later is seen through it. The reference is valid only as long as the stage lives.
const rt::Ref<gx::GxCamera>& PlayState::hudCamera() const { return stage_->camHUD(); }

// Gives out this same object under the general type, for code that reaches fields by their
// registered names.
rt::Ref<rt::Object> PlayState::byName() { return rt::Ref<rt::Object>(this); }

void PlayState::addObject(rt::Ref<gx::GxBasic> object) { add(std::move(object)); }

void PlayState::removeObject(rt::Ref<gx::GxBasic> object) { remove(std::move(object)); }

// Both values are rounded to one decimal before they are compared, and the limit itself does not
// count as near. With a limit of 10, 100.04 and 109.96 become 100.0 and 110.0; their difference is
// exactly 10, so the answer is false although the raw values are 9.92 apart.
bool PlayState::NearlyEquals(double value1, double value2, double unimportantDifference) {
  const double difference = gx::GxMath::roundDecimal(value1, 1) - gx::GxMath::roundDecimal(value2, 1);
  return std::abs(difference) < unimportantDifference;
}

// Delegates to the shared note order, so sorting by name and sorting in native code follow one
// rule.
int32_t PlayState::sortByShit(rt::Ref<Note> obj1, rt::Ref<Note> obj2) {
  return notecb::orderByTime(obj1.get(), obj2.get());
}

// Does nothing, but stays registered below so that a call by name still finds it.
void PlayState::focusIn() {}

// The waiting notes belong to the lanes part, which builds the value handed out here and receives
// this state for that purpose.
rt::Value PlayState::get_unspawnNotes() { return lanes_->waitingView(*this); }

// Replaces the whole waiting list at once; the vector is moved on, so no second list is kept here.
void PlayState::set_unspawnNotes(std::vector<rt::Ref<Note>> notes) { lanes_->replaceWaiting(std::move(notes)); }

// The by-name surface, in declaration order. A field whose storage is a
// part's is registered with the path to it, so it stays a stored field.
struct PlayStateFields {
  // The names are plain strings that callers look up at run time, while the targets are checked by
  // the compiler. Renaming a member needs a change on the right only; changing a string breaks the
  // callers that use it.
  static void describe(rt::ClassBuilder<PlayState>& c) {
    using P = PlayState;
    using Clock = SongClock;
    using Lanes = NoteLanes;
    using Input = PlayerInput;
    using Score = ScoreKeeper;
    using Hud = PlayHud;
    using Stage = PlayStage;
    // The two-step form names the part first and the field inside it second: "health" goes through
    // score_ to health_. Code using the name and the part itself therefore share one value, with
    // nothing to keep in step. A field that moves to another part needs both steps changed.
    c.field("halloweenLevel", &P::stage_, &Stage::halloweenLevel_);
    c.field("splst", &P::stage_, &Stage::splst_);
    c.field("songLength", &P::clock_, &Clock::songLength_);
    c.field("tolvaEngineWatermark", &P::hud_, &Hud::tolvaEngineWatermark_);
    c.field("storyDifficultyText", &P::stage_, &Stage::storyDifficultyText_);
    c.field("iconRPC", &P::stage_, &Stage::iconRPC_);
    c.field("detailsText", &P::stage_, &Stage::detailsText_);
    c.field("detailsPausedText", &P::stage_, &Stage::detailsPausedText_);
    c.field("vocals", &P::clock_, &Clock::vocals_);
    c.field("originalX", &P::hud_, &Hud::originalX_);
    c.field("notes", &P::lanes_, &Lanes::notes_);
    // The one instance entry that runs code on access: reading calls the getter and assigning
    // calls the setter, because the lanes do not expose their waiting notes as a plain field.
    c.viewField("unspawnNotes", &P::get_unspawnNotes, &P::set_unspawnNotes);
    c.field("strumLine", &P::lanes_, &Lanes::strumLine_);
    c.field("curSection", &P::score_, &Score::curSection_);
    c.field("camFollow", &P::stage_, &Stage::camFollow_);
    c.field("camZooming", &P::stage_, &Stage::camZooming_);
    // Entries with a single member pointer are stored in the play state itself and not in one of
    // its parts.
    c.field("curSong", &P::curSong_);
    // Being writable by name, this can arrive as 0 or less; beatScenery() raises it to 1 before
    // dividing by it.
    c.field("gfSpeed", &P::stage_, &Stage::gfSpeed_);
    c.field("health", &P::score_, &Score::health_);
    c.field("combo", &P::score_, &Score::combo_);
    c.field("accuracy", &P::score_, &Score::accuracy_);
    c.field("accuracyDefault", &P::score_, &Score::accuracyDefault_);
    c.field("totalNotesHit", &P::score_, &Score::totalNotesHit_);
    c.field("totalNotesHitDefault", &P::score_, &Score::totalNotesHitDefault_);
    c.field("totalPlayed", &P::score_, &Score::totalPlayed_);
    c.field("ss", &P::score_, &Score::ss_);
    c.field("healthBarBG", &P::hud_, &Hud::healthBarBG_);
    c.field("healthBar", &P::hud_, &Hud::healthBar_);
    c.field("songPositionBar", &P::clock_, &Clock::songPositionBar_);
    c.field("generatedMusic", &P::lanes_, &Lanes::generatedMusic_);
    c.field("startingSong", &P::clock_, &Clock::startingSong_);
    c.field("iconP1", &P::hud_, &Hud::iconP1_);
    c.field("iconP2", &P::hud_, &Hud::iconP2_);
    c.field("camHUD", &P::stage_, &Stage::camHUD_);
    c.field("camGame", &P::stage_, &Stage::camGame_);
    c.field("notesHitArray", &P::score_, &Score::notesHitArray_);
    c.field("currentFrames", &P::currentFrames_);
    c.field("dialogue", &P::dialogue_);
    c.field("halloweenBG", &P::stage_, &Stage::halloweenBG_);
    c.field("isHalloween", &P::stage_, &Stage::isHalloween_);
    c.field("crazyMode", &P::stage_, &Stage::crazyMode_);
    c.field("isDorizezoziduz", &P::stage_, &Stage::isDorizezoziduz_);
    c.field("phillyCityLights", &P::stage_, &Stage::phillyCityLights_);
    c.field("phillyTrain", &P::stage_, &Stage::phillyTrain_);
    c.field("trainSound", &P::stage_, &Stage::trainSound_);
    c.field("limo", &P::stage_, &Stage::limo_);
    c.field("grpLimoDancers", &P::stage_, &Stage::grpLimoDancers_);
    c.field("fastCar", &P::stage_, &Stage::fastCar_);
    c.field("songName", &P::hud_, &Hud::songName_);
    c.field("upperBoppers", &P::stage_, &Stage::upperBoppers_);
    c.field("bottomBoppers", &P::stage_, &Stage::bottomBoppers_);
    c.field("santa", &P::stage_, &Stage::santa_);
    c.field("fc", &P::score_, &Score::fc_);
    c.field("bgGirls", &P::stage_, &Stage::bgGirls_);
    c.field("wiggleShit", &P::stage_, &Stage::wiggleShit_);
    c.field("talking", &P::talking_);
    c.field("songScore", &P::score_, &Score::songScore_);
    c.field("songScoreDef", &P::score_, &Score::songScoreDef_);
    c.field("scoreTxt", &P::hud_, &Hud::scoreTxt_);
    c.field("replayTxt", &P::hud_, &Hud::replayTxt_);
    c.field("defaultCamZoom", &P::stage_, &Stage::defaultCamZoom_);
    c.field("funneEffect", &P::stage_, &Stage::funneEffect_);
    c.field("inCutscene", &P::inCutscene_);
    c.field("triggeredAlready", &P::stage_, &Stage::triggeredAlready_);
    // Set again by songStarts() from the song's name, so a value assigned before that call is
    // lost.
    c.field("allowedToHeadbang", &P::stage_, &Stage::allowedToHeadbang_);
    c.field("botPlayState", &P::hud_, &Hud::botPlayState_);
    c.field("saveNotes", &P::score_, &Score::saveNotes_);
    c.field("saveJudge", &P::score_, &Score::saveJudge_);
    c.field("replayAna", &P::score_, &Score::replayAna_);
    c.field("executeModchart", &P::executeModchart_);
    c.field("startTimer", &P::startTimer_);
    c.field("perfectMode", &P::score_, &Score::perfectMode_);
    // The stage's updateWiggles() walks this list each time it runs and passes over null entries.
    c.field("luaWiggles", &P::stage_, &Stage::luaWiggles_);
    c.field("previousFrameTime", &P::clock_, &Clock::previousFrameTime_);
    c.field("lastReportedPlayheadPosition", &P::clock_, &Clock::lastReportedPlayheadPosition_);
    c.field("songTime", &P::clock_, &Clock::songTime_);
    c.field("keys", &P::input_, &Input::keys_);
    c.field("songStarted", &P::clock_, &Clock::songStarted_);
    c.field("debugNum", &P::debugNum_);
    c.field("paused", &P::clock_, &Clock::paused_);
    c.field("startedCountdown", &P::clock_, &Clock::startedCountdown_);
    c.field("canPause", &P::canPause_);
    c.field("nps", &P::score_, &Score::nps_);
    c.field("maxNPS", &P::score_, &Score::maxNPS_);
    c.field("stopUpdate", &P::stage_, &Stage::stopUpdate_);
    c.field("removedVideo", &P::stage_, &Stage::removedVideo_);
    c.field("endingSong", &P::clock_, &Clock::endingSong_);
    c.field("hits", &P::score_, &Score::hits_);
    c.field("offsetTest", &P::score_, &Score::offsetTest_);
    c.field("timeShown", &P::hud_, &Hud::timeShown_);
    c.field("currentTimingShown", &P::hud_, &Hud::currentTimingShown_);
    c.field("upHold", &P::input_, &Input::upHold_);
    c.field("downHold", &P::input_, &Input::downHold_);
    c.field("rightHold", &P::input_, &Input::rightHold_);
    c.field("leftHold", &P::input_, &Input::leftHold_);
    c.field("fuckingVolume", &P::clock_, &Clock::fuckingVolume_);
    c.field("useVideo", &P::stage_, &Stage::useVideo_);
    c.field("playingDathing", &P::stage_, &Stage::playingDathing_);
    c.field("videoSprite", &P::stage_, &Stage::videoSprite_);
    c.field("mashing", &P::input_, &Input::mashing_);
    c.field("mashViolations", &P::input_, &Input::mashViolations_);
    c.field("quillModeScore", &P::score_, &Score::quillModeScore_);
    c.field("fastCarCanDrive", &P::stage_, &Stage::fastCarCanDrive_);
    // This and the train fields after it form one state. moveTrain() works only while trainMoving
    // is true, and trainReset() restores the car count and clears the moving and finishing flags
    // together, so setting one alone can leave the set inconsistent.
    c.field("trainMoving", &P::stage_, &Stage::trainMoving_);
    c.field("trainFrameTiming", &P::stage_, &Stage::trainFrameTiming_);
    c.field("trainCars", &P::stage_, &Stage::trainCars_);
    c.field("trainFinishing", &P::stage_, &Stage::trainFinishing_);
    c.field("trainCooldown", &P::stage_, &Stage::trainCooldown_);
    c.field("startedMoving", &P::stage_, &Stage::startedMoving_);
    c.field("danced", &P::stage_, &Stage::danced_);
    // Read together with lightningOffset: the next strike needs a beat above their sum, so raising
    // either one delays it.
    c.field("lightningStrikeBeat", &P::stage_, &Stage::lightningStrikeBeat_);
    c.field("lightningOffset", &P::stage_, &Stage::lightningOffset_);
    c.field("curLight", &P::stage_, &Stage::curLight_);

    // The addresses of these objects' fields are stored in the registration, so both must stay
    // where they are for as long as the class is in use. A reset has to assign into them, as
    // resetStatics() does with the tallies.
    SongSetup& setup = songSetup();
    SongTallies& tallies = songTallies();
    c.staticField("showCutscene", &setup.showCutscene);
    c.staticField("instance", &P::instance);
    c.staticField("curStage", &setup.curStage);
    // Reads and writes go through a pair of functions instead of a stored address, unlike the
    // plain static entries around it.
    c.staticViewField("SONG", &setUpSongRecord, &setSetUpSongRecord);
    c.staticField("isStoryMode", &setup.isStoryMode);
    c.staticField("storyWeek", &setup.storyWeek);
    c.staticField("storyPlaylist", &setup.storyPlaylist);
    c.staticField("storyDifficulty", &setup.storyDifficulty);
    c.staticField("weekSong", &setup.weekSong);
    c.staticField("weekScore", &tallies.weekScore);
    c.staticField("shits", &tallies.shits);
    c.staticField("bads", &tallies.bads);
    c.staticField("goods", &tallies.goods);
    c.staticField("sicks", &tallies.sicks);
    c.staticField("songPosBG", &Hud::songPosBG);
    c.staticField("songPosBar", &Hud::songPosBar);
    c.staticField("rep", &setup.rep);
    c.staticField("loadRep", &setup.loadRep);
    c.staticField("noteBools", &Input::noteBools);
    // The three characters are statics of the stage class, so these names work without a play
    // state instance, and what they hold stays until it is replaced or reset.
    c.staticField("dad", &Stage::dad);
    c.staticField("gf", &Stage::gf);
    c.staticField("boyfriend", &Stage::boyfriend);
    c.staticField("prevCamFollow", &Stage::prevCamFollow);
    c.staticField("strumLineNotes", &Lanes::strumLineNotes);
    c.staticField("playerStrums", &Lanes::playerStrums);
    c.staticField("cpuStrums", &Lanes::cpuStrums);
    // The same counter that the stage prints as "Misses" in its presence texts.
    c.staticField("misses", &tallies.misses);
    c.staticField("campaignMisses", &tallies.campaignMisses);
    c.staticField("campaignScore", &tallies.campaignScore);
    c.staticField("offsetTesting", &setup.offsetTesting);
    c.staticField("daPixelZoom", &Stage::daPixelZoom);
    c.staticField("theFunne", &Score::theFunne);
    c.staticField("repPresses", &Input::repPresses);
    c.staticField("repReleases", &Input::repReleases);
    c.staticField("timeCurrently", &Clock::timeCurrently);
    c.staticField("timeCurrentlyR", &Clock::timeCurrentlyR);
    c.staticField("songOffset", &Clock::songOffset);
    c.staticField("highestCombo", &tallies.highestCombo);
    c.staticField("luaModchart", &P::luaModchart);
    c.staticField("songRate", &Clock::songRate);
    c.staticField("webmHandler", &Stage::webmHandler);

    // A braced list gives default arguments by position, and an empty value holds the place of an
    // argument without one. Called by name, NearlyEquals with two values therefore uses a limit of
    // 10, noteMiss without arguments gets 1, and goodNoteHit with just a note gets true. A change
    // to a method's parameters has to be matched in its list here.
    c.method("addObject", &P::addObject)
        .method("removeObject", &P::removeObject)
        .method("create", &P::create)
        .method("showItBitch", &P::showItBitch)
        .method("schoolIntro", &P::schoolIntro)
        .method("startCountdown", &P::startCountdown)
        .method("getKey", &P::getKey)
        .method("releaseInput", &P::releaseInput)
        .method("handleInput", &P::handleInput)
        .method("startSong", &P::startSong)
        .method("generateSong", &P::generateSong)
        .method("sortByShit", &P::sortByShit)
        .method("generateStaticArrows", &P::generateStaticArrows)
        .method("tweenCamIn", &P::tweenCamIn)
        .method("openSubState", &P::openSubState)
        .method("closeSubState", &P::closeSubState)
        .method("resyncVocals", &P::resyncVocals)
        .method("update", &P::update)
        .method("endSong", &P::endSong)
        .method("popUpScore", &P::popUpScore)
        .method("NearlyEquals", &P::NearlyEquals, {rt::Value(), rt::Value(), 10})
        .method("keyShit", &P::keyShit)
        .method("findByTime", &P::findByTime)
        .method("findByTimeIndex", &P::findByTimeIndex)
        .method("focusOut", &P::focusOut)
        .method("focusIn", &P::focusIn)
        .method("backgroundVideo", &P::backgroundVideo)
        .method("noteMiss", &P::noteMiss, {1})
        .method("updateAccuracy", &P::updateAccuracy)
        .method("getKeyPresses", &P::getKeyPresses)
        .method("noteCheck", &P::noteCheck)
        .method("goodNoteHit", &P::goodNoteHit, {rt::Value(), true})
        .method("resetFastCar", &P::resetFastCar)
        .method("fastCarDrive", &P::fastCarDrive)
        .method("trainStart", &P::trainStart)
        .method("updateTrainPos", &P::updateTrainPos)
        .method("trainReset", &P::trainReset)
        .method("lightningStrikeShit", &P::lightningStrikeShit)
        .method("stepHit", &P::stepHit)
        .method("beatHit", &P::beatHit)
        .method("destroy", &P::destroy);
  }
};

// The string is the class's full registered name. The macro supplies the builder c, which is
// passed on so that the whole table stays in PlayStateFields.
GX_DEFINE_CLASS(PlayState, "game.play.PlayState") { PlayStateFields::describe(c); }

}  // namespace game
