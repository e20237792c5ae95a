/*
 * Opens the parts of a running PlayState to tests through specialisations of one template, Access.
 * The specialisation for PlayState turns a state into its parts, and the one for each part calls
 * it and then picks a field, so a test passes the whole state every time and never handles a part
 * itself. The aliases at the end give tests short names for them. What comes back is the live
 * field: a write takes effect at once and runs none of the part's own methods. A caller that wants
 * to write must bind the result with auto&, since plain auto makes a copy.
 */
#pragma once
// The tests' view inside the play state and its parts: each field by its
// by-name name, as a reference into the part that keeps it (a test sets up
// or reads what the state's C++ interface does not show).
#include "game/play/HitJudge.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"

namespace gxtest {

// Stands first because the specialisations below call into it. The primary template comes from the
// headers above, and non-public fields can be reached only where the class makes Access its
// friend.
template <>
struct Access<game::PlayState> {
  // The parts, as the state's own code reaches them.
  static game::SongClock& clock(game::PlayState& s) { return *s.clock_; }
  // Like the other part getters, this dereferences the state's pointer with no check, so the state
  // must have built its parts before a test asks. The reference is good only as long as that part
  // lives.
  static game::NoteLanes& lanes(game::PlayState& s) { return *s.lanes_; }
  static game::ScoreKeeper& score(game::PlayState& s) { return *s.score_; }
  static game::PlayHud& hud(game::PlayState& s) { return *s.hud_; }
  static game::PlayStage& stage(game::PlayState& s) { return *s.stage_; }
  static game::ReplayPlayback& playback(game::PlayState& s) { return *s.playback_; }
  // The judge works over the clock, lanes, score, HUD, stage and playback, as JudgeParts in
  // PartsTest.cpp wires them, so the effects of a hit are read through the views of those parts
  // and not here.
  static game::HitJudge& judge(game::PlayState& s) { return *s.judge_; }
  static game::PlayerInput& input(game::PlayState& s) { return *s.input_; }
  // From here on the fields belong to the state itself and not to a part.
  static auto& curSong(game::PlayState& s) { return s.curSong_; }
  static auto& dialogue(game::PlayState& s) { return s.dialogue_; }
  static auto& talking(game::PlayState& s) { return s.talking_; }
  static auto& inCutscene(game::PlayState& s) { return s.inCutscene_; }
  static auto& executeModchart(game::PlayState& s) { return s.executeModchart_; }
  static auto& startTimer(game::PlayState& s) { return s.startTimer_; }
  static auto& canPause(game::PlayState& s) { return s.canPause_; }
};

// The part's type only selects the specialisation; the argument is still the PlayState. A
// SongClock built alone, as in PartsTest.cpp, cannot be passed here and is tested through its
// public methods.
template <>
struct Access<game::SongClock> {
  static auto& songLength(game::PlayState& s) { return Access<game::PlayState>::clock(s).songLength_; }
  static auto& vocals(game::PlayState& s) { return Access<game::PlayState>::clock(s).vocals_; }
  static auto& songPositionBar(game::PlayState& s) { return Access<game::PlayState>::clock(s).songPositionBar_; }
  static auto& startingSong(game::PlayState& s) { return Access<game::PlayState>::clock(s).startingSong_; }
  static auto& songStarted(game::PlayState& s) { return Access<game::PlayState>::clock(s).songStarted_; }
  // Sets the flag without going through setPaused(). While the clock is paused, positionAt()
  // answers with Conductor::songPosition and not the music's time.
  static auto& paused(game::PlayState& s) { return Access<game::PlayState>::clock(s).paused_; }
  static auto& startedCountdown(game::PlayState& s) { return Access<game::PlayState>::clock(s).startedCountdown_; }
};

// Covers the lanes' own containers and flags; the notes in them have a view of their own in
// NoteAccess.
template <>
struct Access<game::NoteLanes> {
  static auto& notes(game::PlayState& s) { return Access<game::PlayState>::lanes(s).notes_; }
  // Gives what the holder's list() returns, where the neighbouring accessors give the field
  // itself, so a test works on the list and not on the holder around it.
  static auto& unspawnNotes(game::PlayState& s) { return Access<game::PlayState>::lanes(s).unspawnNotes_.list(); }
  static auto& strumLine(game::PlayState& s) { return Access<game::PlayState>::lanes(s).strumLine_; }
  static auto& generatedMusic(game::PlayState& s) { return Access<game::PlayState>::lanes(s).generatedMusic_; }
};

template <>
struct Access<game::PlayerInput> {
  // Filling this directly bypasses whatever the input part does when a key arrives, so a test that
  // needs those effects has to send the key instead.
  static auto& keys(game::PlayState& s) { return Access<game::PlayState>::input(s).keys_; }
};

// These fields move together when the keeper judges or misses, but a write here changes one alone.
// A test that sets up a score by hand has to set each field it relies on.
template <>
struct Access<game::ScoreKeeper> {
  // Starts at 1 after construct() and is full at 2, yet can stand above that within a frame: a
  // Sick judged at 1.95 gives 2.05 until capHealth() brings it back to 2. A value written here is
  // not capped either.
  static auto& health(game::PlayState& s) { return Access<game::PlayState>::score(s).health_; }
  // A miss or a Shit sets this back to 0, and judging a Sick, Good or Bad leaves it alone;
  // counting up is comboUp()'s work.
  static auto& combo(game::PlayState& s) { return Access<game::PlayState>::score(s).combo_; }
  // A percentage and not a fraction: in PartsTest.cpp one judged hit gives wife3's result times
  // 100.
  static auto& accuracy(game::PlayState& s) { return Access<game::PlayState>::score(s).accuracy_; }
  static auto& accuracyDefault(game::PlayState& s) { return Access<game::PlayState>::score(s).accuracyDefault_; }
  static auto& totalNotesHit(game::PlayState& s) { return Access<game::PlayState>::score(s).totalNotesHit_; }
  static auto& totalPlayed(game::PlayState& s) { return Access<game::PlayState>::score(s).totalPlayed_; }
  static auto& ss(game::PlayState& s) { return Access<game::PlayState>::score(s).ss_; }
  static auto& notesHitArray(game::PlayState& s) { return Access<game::PlayState>::score(s).notesHitArray_; }
  // Can go below zero: from 0, one Shit gives -300.
  static auto& songScore(game::PlayState& s) { return Access<game::PlayState>::score(s).songScore_; }
  // One entry per judged note: time, a 0 in these tests, lane and offset, with 166 as the offset
  // of a miss. While a replay plays back nothing is added, so the array stays empty then.
  static auto& saveNotes(game::PlayState& s) { return Access<game::PlayState>::score(s).saveNotes_; }
  // Paired with saveNotes by index: when a run is read back, the third note takes the third name.
  // Keep the two equally long when filling them by hand, since an entry past the last name is
  // played back as a miss.
  static auto& saveJudge(game::PlayState& s) { return Access<game::PlayState>::score(s).saveJudge_; }
  static auto& replayAna(game::PlayState& s) { return Access<game::PlayState>::score(s).replayAna_; }
  static auto& nps(game::PlayState& s) { return Access<game::PlayState>::score(s).nps_; }
  static auto& maxNPS(game::PlayState& s) { return Access<game::PlayState>::score(s).maxNPS_; }
  static auto& offsetTest(game::PlayState& s) { return Access<game::PlayState>::score(s).offsetTest_; }
};

// The HUD is built over the scene and the score keeper, so this view is for what is shown, while
// the numbers behind it are read and set through the keeper's view.
template <>
struct Access<game::PlayHud> {
  static auto& tolvaEngineWatermark(game::PlayState& s) {
    return Access<game::PlayState>::hud(s).tolvaEngineWatermark_;
  }
  static auto& originalX(game::PlayState& s) { return Access<game::PlayState>::hud(s).originalX_; }
  static auto& healthBarBG(game::PlayState& s) { return Access<game::PlayState>::hud(s).healthBarBG_; }
  static auto& healthBar(game::PlayState& s) { return Access<game::PlayState>::hud(s).healthBar_; }
  static auto& iconP1(game::PlayState& s) { return Access<game::PlayState>::hud(s).iconP1_; }
  static auto& iconP2(game::PlayState& s) { return Access<game::PlayState>::hud(s).iconP2_; }
  static auto& songName(game::PlayState& s) { return Access<game::PlayState>::hud(s).songName_; }
  static auto& scoreTxt(game::PlayState& s) { return Access<game::PlayState>::hud(s).scoreTxt_; }
  static auto& replayTxt(game::PlayState& s) { return Access<game::PlayState>::hud(s).replayTxt_; }
  static auto& botPlayState(game::PlayState& s) { return Access<game::PlayState>::hud(s).botPlayState_; }
  static auto& timeShown(game::PlayState& s) { return Access<game::PlayState>::hud(s).timeShown_; }
  static auto& currentTimingShown(game::PlayState& s) { return Access<game::PlayState>::hud(s).currentTimingShown_; }
};

// The stage keeps the state of every backdrop in one object, so these fields exist whatever song
// is loaded. Those of a backdrop that was not built may hold nothing useful.
template <>
struct Access<game::PlayStage> {
  // Kept apart from isHalloween_ below: writing one leaves the other as it was.
  static auto& halloweenLevel(game::PlayState& s) { return Access<game::PlayState>::stage(s).halloweenLevel_; }
  static auto& splst(game::PlayState& s) { return Access<game::PlayState>::stage(s).splst_; }
  static auto& storyDifficultyText(game::PlayState& s) {
    return Access<game::PlayState>::stage(s).storyDifficultyText_;
  }
  static auto& iconRPC(game::PlayState& s) { return Access<game::PlayState>::stage(s).iconRPC_; }
  // Stored separately from the paused text, so changing this one does not rebuild the other.
  static auto& detailsText(game::PlayState& s) { return Access<game::PlayState>::stage(s).detailsText_; }
  static auto& detailsPausedText(game::PlayState& s) { return Access<game::PlayState>::stage(s).detailsPausedText_; }
  static auto& camFollow(game::PlayState& s) { return Access<game::PlayState>::stage(s).camFollow_; }
  static auto& camZooming(game::PlayState& s) { return Access<game::PlayState>::stage(s).camZooming_; }
  static auto& gfSpeed(game::PlayState& s) { return Access<game::PlayState>::stage(s).gfSpeed_; }
  static auto& camHUD(game::PlayState& s) { return Access<game::PlayState>::stage(s).camHUD_; }
  static auto& camGame(game::PlayState& s) { return Access<game::PlayState>::stage(s).camGame_; }
  static auto& halloweenBG(game::PlayState& s) { return Access<game::PlayState>::stage(s).halloweenBG_; }
  static auto& isHalloween(game::PlayState& s) { return Access<game::PlayState>::stage(s).isHalloween_; }
  static auto& crazyMode(game::PlayState& s) { return Access<game::PlayState>::stage(s).crazyMode_; }
  static auto& isDorizezoziduz(game::PlayState& s) { return Access<game::PlayState>::stage(s).isDorizezoziduz_; }
  static auto& phillyCityLights(game::PlayState& s) { return Access<game::PlayState>::stage(s).phillyCityLights_; }
  static auto& phillyTrain(game::PlayState& s) { return Access<game::PlayState>::stage(s).phillyTrain_; }
  static auto& trainSound(game::PlayState& s) { return Access<game::PlayState>::stage(s).trainSound_; }
  static auto& limo(game::PlayState& s) { return Access<game::PlayState>::stage(s).limo_; }
  static auto& grpLimoDancers(game::PlayState& s) { return Access<game::PlayState>::stage(s).grpLimoDancers_; }
  static auto& fastCar(game::PlayState& s) { return Access<game::PlayState>::stage(s).fastCar_; }
  static auto& upperBoppers(game::PlayState& s) { return Access<game::PlayState>::stage(s).upperBoppers_; }
  static auto& bottomBoppers(game::PlayState& s) { return Access<game::PlayState>::stage(s).bottomBoppers_; }
  static auto& santa(game::PlayState& s) { return Access<game::PlayState>::stage(s).santa_; }
  static auto& bgGirls(game::PlayState& s) { return Access<game::PlayState>::stage(s).bgGirls_; }
  static auto& wiggleShit(game::PlayState& s) { return Access<game::PlayState>::stage(s).wiggleShit_; }
  static auto& defaultCamZoom(game::PlayState& s) { return Access<game::PlayState>::stage(s).defaultCamZoom_; }
  static auto& allowedToHeadbang(game::PlayState& s) { return Access<game::PlayState>::stage(s).allowedToHeadbang_; }
  static auto& removedVideo(game::PlayState& s) { return Access<game::PlayState>::stage(s).removedVideo_; }
  static auto& useVideo(game::PlayState& s) { return Access<game::PlayState>::stage(s).useVideo_; }
  static auto& videoSprite(game::PlayState& s) { return Access<game::PlayState>::stage(s).videoSprite_; }
  // A flag beside the car sprite and not part of it; replacing fastCar_ leaves it unchanged.
  static auto& fastCarCanDrive(game::PlayState& s) { return Access<game::PlayState>::stage(s).fastCarCanDrive_; }
  // The train's progress is spread over this and the next four fields. Setting one does not bring
  // the others into line, so a test that starts in the middle of a pass has to set each one it
  // depends on.
  static auto& trainMoving(game::PlayState& s) { return Access<game::PlayState>::stage(s).trainMoving_; }
  static auto& trainCars(game::PlayState& s) { return Access<game::PlayState>::stage(s).trainCars_; }
  static auto& trainFinishing(game::PlayState& s) { return Access<game::PlayState>::stage(s).trainFinishing_; }
  static auto& trainCooldown(game::PlayState& s) { return Access<game::PlayState>::stage(s).trainCooldown_; }
  static auto& startedMoving(game::PlayState& s) { return Access<game::PlayState>::stage(s).startedMoving_; }
  // Written together with lightningOffset_ when a test wants a known starting point, since neither
  // follows from the other here.
  static auto& lightningStrikeBeat(game::PlayState& s) {
    return Access<game::PlayState>::stage(s).lightningStrikeBeat_;
  }
  static auto& lightningOffset(game::PlayState& s) { return Access<game::PlayState>::stage(s).lightningOffset_; }
  static auto& curLight(game::PlayState& s) { return Access<game::PlayState>::stage(s).curLight_; }
};

}  // namespace gxtest

namespace gametest {

using PlayIn = gxtest::Access<game::PlayState>;
using ClockIn = gxtest::Access<game::SongClock>;
using LanesIn = gxtest::Access<game::NoteLanes>;
using InputIn = gxtest::Access<game::PlayerInput>;
using ScoreIn = gxtest::Access<game::ScoreKeeper>;
using HudIn = gxtest::Access<game::PlayHud>;
using StageIn = gxtest::Access<game::PlayStage>;

}  // namespace gametest
