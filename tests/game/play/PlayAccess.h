#pragma once
// The tests' view inside the play state and its parts: each field by its
// by-name name, as a reference into the part that keeps it (a test sets up
// or reads what the state's C++ interface does not show).
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"

namespace gxtest {

template <>
struct Access<game::PlayState> {
  static auto& curSong(game::PlayState& s) { return s.curSong_; }
  static auto& dialogue(game::PlayState& s) { return s.dialogue_; }
  static auto& talking(game::PlayState& s) { return s.talking_; }
  static auto& inCutscene(game::PlayState& s) { return s.inCutscene_; }
  static auto& executeModchart(game::PlayState& s) { return s.executeModchart_; }
  static auto& startTimer(game::PlayState& s) { return s.startTimer_; }
  static auto& canPause(game::PlayState& s) { return s.canPause_; }
};

template <>
struct Access<game::SongClock> {
  static auto& songLength(game::PlayState& s) { return s.clock().songLength_; }
  static auto& vocals(game::PlayState& s) { return s.clock().vocals_; }
  static auto& songPositionBar(game::PlayState& s) { return s.clock().songPositionBar_; }
  static auto& startingSong(game::PlayState& s) { return s.clock().startingSong_; }
  static auto& songStarted(game::PlayState& s) { return s.clock().songStarted_; }
  static auto& paused(game::PlayState& s) { return s.clock().paused_; }
  static auto& startedCountdown(game::PlayState& s) { return s.clock().startedCountdown_; }
};

template <>
struct Access<game::NoteLanes> {
  static auto& notes(game::PlayState& s) { return s.lanes().notes_; }
  static auto& unspawnNotes(game::PlayState& s) { return s.lanes().unspawnNotes_.list(); }
  static auto& strumLine(game::PlayState& s) { return s.lanes().strumLine_; }
  static auto& generatedMusic(game::PlayState& s) { return s.lanes().generatedMusic_; }
};

template <>
struct Access<game::PlayerInput> {
  static auto& keys(game::PlayState& s) { return s.input().keys_; }
};

template <>
struct Access<game::ScoreKeeper> {
  static auto& health(game::PlayState& s) { return s.score().health_; }
  static auto& combo(game::PlayState& s) { return s.score().combo_; }
  static auto& accuracy(game::PlayState& s) { return s.score().accuracy_; }
  static auto& accuracyDefault(game::PlayState& s) { return s.score().accuracyDefault_; }
  static auto& totalNotesHit(game::PlayState& s) { return s.score().totalNotesHit_; }
  static auto& totalPlayed(game::PlayState& s) { return s.score().totalPlayed_; }
  static auto& ss(game::PlayState& s) { return s.score().ss_; }
  static auto& notesHitArray(game::PlayState& s) { return s.score().notesHitArray_; }
  static auto& songScore(game::PlayState& s) { return s.score().songScore_; }
  static auto& saveNotes(game::PlayState& s) { return s.score().saveNotes_; }
  static auto& saveJudge(game::PlayState& s) { return s.score().saveJudge_; }
  static auto& replayAna(game::PlayState& s) { return s.score().replayAna_; }
  static auto& nps(game::PlayState& s) { return s.score().nps_; }
  static auto& maxNPS(game::PlayState& s) { return s.score().maxNPS_; }
  static auto& offsetTest(game::PlayState& s) { return s.score().offsetTest_; }
};

template <>
struct Access<game::PlayHud> {
  static auto& tolvaEngineWatermark(game::PlayState& s) { return s.hud().tolvaEngineWatermark_; }
  static auto& originalX(game::PlayState& s) { return s.hud().originalX_; }
  static auto& healthBarBG(game::PlayState& s) { return s.hud().healthBarBG_; }
  static auto& healthBar(game::PlayState& s) { return s.hud().healthBar_; }
  static auto& iconP1(game::PlayState& s) { return s.hud().iconP1_; }
  static auto& iconP2(game::PlayState& s) { return s.hud().iconP2_; }
  static auto& songName(game::PlayState& s) { return s.hud().songName_; }
  static auto& scoreTxt(game::PlayState& s) { return s.hud().scoreTxt_; }
  static auto& replayTxt(game::PlayState& s) { return s.hud().replayTxt_; }
  static auto& botPlayState(game::PlayState& s) { return s.hud().botPlayState_; }
  static auto& timeShown(game::PlayState& s) { return s.hud().timeShown_; }
  static auto& currentTimingShown(game::PlayState& s) { return s.hud().currentTimingShown_; }
};

template <>
struct Access<game::PlayStage> {
  static auto& halloweenLevel(game::PlayState& s) { return s.stage().halloweenLevel_; }
  static auto& splst(game::PlayState& s) { return s.stage().splst_; }
  static auto& storyDifficultyText(game::PlayState& s) { return s.stage().storyDifficultyText_; }
  static auto& iconRPC(game::PlayState& s) { return s.stage().iconRPC_; }
  static auto& detailsText(game::PlayState& s) { return s.stage().detailsText_; }
  static auto& detailsPausedText(game::PlayState& s) { return s.stage().detailsPausedText_; }
  static auto& camFollow(game::PlayState& s) { return s.stage().camFollow_; }
  static auto& camZooming(game::PlayState& s) { return s.stage().camZooming_; }
  static auto& gfSpeed(game::PlayState& s) { return s.stage().gfSpeed_; }
  static auto& camHUD(game::PlayState& s) { return s.stage().camHUD_; }
  static auto& camGame(game::PlayState& s) { return s.stage().camGame_; }
  static auto& halloweenBG(game::PlayState& s) { return s.stage().halloweenBG_; }
  static auto& isHalloween(game::PlayState& s) { return s.stage().isHalloween_; }
  static auto& crazyMode(game::PlayState& s) { return s.stage().crazyMode_; }
  static auto& isDorizezoziduz(game::PlayState& s) { return s.stage().isDorizezoziduz_; }
  static auto& phillyCityLights(game::PlayState& s) { return s.stage().phillyCityLights_; }
  static auto& phillyTrain(game::PlayState& s) { return s.stage().phillyTrain_; }
  static auto& trainSound(game::PlayState& s) { return s.stage().trainSound_; }
  static auto& limo(game::PlayState& s) { return s.stage().limo_; }
  static auto& grpLimoDancers(game::PlayState& s) { return s.stage().grpLimoDancers_; }
  static auto& fastCar(game::PlayState& s) { return s.stage().fastCar_; }
  static auto& upperBoppers(game::PlayState& s) { return s.stage().upperBoppers_; }
  static auto& bottomBoppers(game::PlayState& s) { return s.stage().bottomBoppers_; }
  static auto& santa(game::PlayState& s) { return s.stage().santa_; }
  static auto& bgGirls(game::PlayState& s) { return s.stage().bgGirls_; }
  static auto& wiggleShit(game::PlayState& s) { return s.stage().wiggleShit_; }
  static auto& defaultCamZoom(game::PlayState& s) { return s.stage().defaultCamZoom_; }
  static auto& allowedToHeadbang(game::PlayState& s) { return s.stage().allowedToHeadbang_; }
  static auto& removedVideo(game::PlayState& s) { return s.stage().removedVideo_; }
  static auto& useVideo(game::PlayState& s) { return s.stage().useVideo_; }
  static auto& videoSprite(game::PlayState& s) { return s.stage().videoSprite_; }
  static auto& fastCarCanDrive(game::PlayState& s) { return s.stage().fastCarCanDrive_; }
  static auto& trainMoving(game::PlayState& s) { return s.stage().trainMoving_; }
  static auto& trainCars(game::PlayState& s) { return s.stage().trainCars_; }
  static auto& trainFinishing(game::PlayState& s) { return s.stage().trainFinishing_; }
  static auto& trainCooldown(game::PlayState& s) { return s.stage().trainCooldown_; }
  static auto& startedMoving(game::PlayState& s) { return s.stage().startedMoving_; }
  static auto& lightningStrikeBeat(game::PlayState& s) { return s.stage().lightningStrikeBeat_; }
  static auto& lightningOffset(game::PlayState& s) { return s.stage().lightningOffset_; }
  static auto& curLight(game::PlayState& s) { return s.stage().curLight_; }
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
