// Key input: the lane of a key, the key listener's guards and choice of
// note, the gamepad presses with their misses, duplicates and analysis,
// bot play and replay playback, the return to idle and the script's
// "keyPressed".
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include "engine/core/GxG.h"
#include "engine/render/GxAnimation.h"
#include "game/data/Analysis.h"
#include "game/data/Conductor.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/display/GameInput.h"
#include "platform/display/InputEvents.h"
#include "tests/game/play/HitFixture.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/access/NoteAccess.h"

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::ClockIn;
using gametest::HudIn;
using gametest::InputIn;
using gametest::LanesIn;
using gametest::ScoreIn;

// Presses keys and pad buttons against real notes and checks which notes are hit, missed or
// recorded. Keys go through down() and up() straight to the listener, which acts at once. Pad
// presses, bot play and playback are handled by keyShit(), which padFrame() calls after delivering
// the button and stepping the game, and which other tests call themselves. Lanes run left, down,
// up, right, while these key codes run left, up, right, down, so a code less 37 is not a lane.
constexpr int32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

class InputTest : public gametest::HitTest {
 protected:
  std::vector<bool> keysAfter(int32_t code) {
    // Cleared first because the listener ignores a key whose lane is already held; this also lets
    // a test press key after key without releasing any.
    InputIn::keys(*play) = {false, false, false, false};
    down(code);
    return InputIn::keys(*play);
  }
  // The controller's events delivered, as a frame does before its steps.
  void pump() {
    std::vector<platform::ControllerEvent> events;
    os().pollControllers(events);
    for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  }
  // A pad plugged in and bound to player one, as the title screen does.
  int32_t plugPad() {
    const int32_t device = os().addController("XInput Controller");
    pump();
    game->step();
    game::PlayerSettings::init();
    game::KeyBinds::gamepad = true;
    return device;
  }
  // One update step with the pad button down (or up), then the key pass.
  void padFrame(int32_t device, int32_t button, bool down) {
    os().queueControllerButton(device, button, down);
    pump();
    game->step();
    // The controls answer once per frame, so time moves on before the key pass; otherwise it could
    // see the answer already given for the last frame.
    game->ticks += 8;
    play->keyShit();
  }
};

TEST_F(InputTest, ArrowsAndBindsGiveLanesAndABindNamingAnArrowMovesIt) {
  using V = std::vector<bool>;
  for (const auto& [k, b] : {std::pair{"leftBind", "J"}, {"downBind", "k"}, {"upBind", "I"}, {"rightBind", "l"}})
    setSetting(k, rt::Value(b));
  EXPECT_EQ(keysAfter('J'), (V{true, false, false, false}));
  EXPECT_EQ(keysAfter('K'), (V{false, true, false, false}));
  EXPECT_EQ(keysAfter('I'), (V{false, false, true, false}));
  EXPECT_EQ(keysAfter('L'), (V{false, false, false, true}));
  EXPECT_EQ(keysAfter(LEFT), (V{true, false, false, false}));
  EXPECT_EQ(keysAfter(DOWN), (V{false, true, false, false}));
  EXPECT_EQ(keysAfter(UP), (V{false, false, true, false}));
  EXPECT_EQ(keysAfter(RIGHT), (V{false, false, false, true}));
  EXPECT_EQ(keysAfter('Q'), (V{false, false, false, false}));  // unbound
  // The bind wins over the arrow's own lane: LEFT now gives lane 2 and no longer lane 0.
  setSetting("upBind", rt::Value("left"));
  EXPECT_EQ(keysAfter(LEFT), (V{false, false, true, false}));
  InputIn::keys(*play) = {false, false, true, false};
  // The release goes through the same mapping, so LEFT clears lane 2; if it cleared lane 0, lane 2
  // would stay held.
  up(LEFT);
  EXPECT_EQ(InputIn::keys(*play), (V{false, false, false, false}));
  EXPECT_EQ(play->getKey(65), "A");
  EXPECT_EQ(play->getKey(-2), "ANY");
  EXPECT_EQ(play->getKey(1234), "");
}

TEST_F(InputTest, ALaneSavedWithoutAUsableNamePlaysOnItsDefaultKeyUnlessAnotherLaneHoldsIt) {
  using V = std::vector<bool>;
  for (const rt::Value& unusable : {rt::Value(), rt::Value("?"), rt::Value("NOPE")}) {
    setSetting("leftBind", unusable);
    setSetting("rightBind", rt::Value("D"));
    EXPECT_EQ(keysAfter('A'), (V{true, false, false, false})) << unusable.toString();
    EXPECT_EQ(keysAfter(LEFT), (V{true, false, false, false}));
    setSetting("rightBind", rt::Value("A"));
    // A chosen bind beats a default: A now presses the right lane and not the left.
    EXPECT_EQ(keysAfter('A'), (V{false, false, false, true})) << unusable.toString();
  }
  // The fallback is worked out on reading and not written back; NOPE is the value of the last
  // round.
  EXPECT_EQ(bindSave().get("leftBind").toString(), "NOPE");  // the save stays as it was
}

TEST_F(InputTest, AKeyDownHitsTheEarliestHittableNoteOfItsLaneOnce) {
  // Created before the earlier one, so the choice must go by time and not by order of creation.
  // The last three notes all lie before 1000, but each breaks one condition: the lane, being
  // hittable, or the player's side.
  rt::Ref<Note> later = note(1050, 0);
  rt::Ref<Note> earlier = note(1000, 0);
  rt::Ref<Note> otherLane = note(990, 1);
  rt::Ref<Note> notHittable = note(900, 0, true, false);
  rt::Ref<Note> opponent = note(800, 0, false);
  Conductor::songPosition = 1000;
  down(LEFT);
  EXPECT_TRUE(earlier->wasGoodHit());
  EXPECT_FALSE(later->wasGoodHit() || otherLane->wasGoodHit() || notHittable->wasGoodHit() || opponent->wasGoodHit());
  down(LEFT);  // a key repeat: the lane is still held
  EXPECT_FALSE(later->wasGoodHit());
  up(LEFT);
  down(LEFT);
  EXPECT_TRUE(later->wasGoodHit());
  EXPECT_EQ(LanesIn::notes(*play)->length, 3);  // both hits were spliced out
}

TEST_F(InputTest, AKeyDownDoesNothingInBotPlayPlaybackOrPauseAndAnEmptyPressIsNoMiss) {
  rt::Ref<Note> n = note(1000, 0);
  Conductor::songPosition = 1000;
  for (int32_t guard = 0; guard < 3; ++guard) {
    // Each round turns on one of the three guards and turns the other two off, so each is shown to
    // be enough by itself.
    PlayStateChangeables::botPlay = guard == 0;
    game::songSetup().loadRep = guard == 1;
    ClockIn::paused(*play) = guard == 2;
    down(LEFT);
    up(LEFT);
    EXPECT_FALSE(n->wasGoodHit()) << guard;
  }
  PlayStateChangeables::botPlay = game::songSetup().loadRep = ClockIn::paused(*play) = false;
  // The only note is in lane 0, so this press finds none. The listener charges nothing for it,
  // unlike a pad press without ghost tapping.
  down(DOWN);  // nothing in that lane
  EXPECT_TRUE(missedLanes().empty());
  EXPECT_EQ(ScoreIn::songScore(*play), 0);
  EXPECT_EQ(game::songTallies().misses, 0);
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 0);
}

TEST_F(InputTest, GamepadPressesMissOnlyWithoutGhostTappingAndDropDuplicates) {
  const int32_t pad = plugPad();
  Conductor::songPosition = 1000;
  setSetting("ghost", rt::Value(true));
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(missedLanes().empty());
  ASSERT_EQ(ScoreIn::replayAna(*play)->anaArray().size(), 1u);
  // The analysis files the empty press as a miss even though ghost tapping spares the player its
  // cost.
  EXPECT_EQ(ScoreIn::replayAna(*play)->anaArray()[0]->hitJudge(), "miss");
  EXPECT_FALSE(ScoreIn::replayAna(*play)->anaArray()[0]->hit());
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);

  setSetting("ghost", rt::Value(false));
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(missedLanes(), (std::vector<int32_t>{0}));
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);

  // A candidate in the pressed lane, a duplicate 5 ms after it, and a lane
  // pressed without one: that lane misses.
  bf->calls.clear();
  rt::Ref<Note> hit = note(1000, 1);
  rt::Ref<Note> dup = note(1005, 1);
  rt::Ref<Note> elsewhere = note(1000, 3);
  // Queued but not pumped, so it arrives together with the down button in the next padFrame and
  // both count as one frame's presses.
  os().queueControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_TRUE(hit->wasGoodHit());
  // Two notes of one lane 5 ms apart are taken for a duplicate: hitting the first removes the
  // second as well.
  EXPECT_FALSE(dup->exists);
  EXPECT_FALSE(elsewhere->wasGoodHit());
  // Lane 0 was pressed with nothing to hit. Lane 3 holds a note but was not pressed, so it does
  // not miss.
  EXPECT_EQ(missedLanes(), (std::vector<int32_t>{0}));
  EXPECT_EQ(LanesIn::notes(*play)->length, 1);
  ASSERT_EQ(ScoreIn::replayAna(*play)->anaArray().size(), 4u);
  // Two earlier presses come first, then this frame's two in lane order: left at index 2, down at
  // index 3.
  const auto& downPress = ScoreIn::replayAna(*play)->anaArray()[3];
  EXPECT_EQ(downPress->key(), 1);
  EXPECT_TRUE(downPress->hit());
  EXPECT_EQ(downPress->hitJudge(), "sick");
  EXPECT_EQ(downPress->nearestNote()->get(0).asNumber(), 1000);
  EXPECT_EQ(ScoreIn::replayAna(*play)->anaArray()[2]->key(), 0);

  // In playback nothing is added to the analysis.
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  // Both buttons go up first; otherwise the next frame would hold no new press and the count would
  // stay at 4 regardless of playback.
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  game::songSetup().loadRep = true;
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(ScoreIn::replayAna(*play)->anaArray().size(), 4u);
}

TEST_F(InputTest, HeldLanesHitTheirSustainPieces) {
  const int32_t pad = plugPad();
  game::KeyBinds::gamepad = false;
  rt::Ref<Note> head = note(900, 2, true, false);
  rt::Ref<Note> piece = note(1000, 2, true, true, head, true);
  rt::Ref<Note> otherLane = note(1000, 0, true, true, head, true);
  padFrame(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(piece->wasGoodHit());
  EXPECT_FALSE(otherLane->wasGoodHit());
  EXPECT_EQ(ScoreIn::totalNotesHit(*play), 1);
}

TEST_F(InputTest, BotPlayHitsNotesPastTheLineAndHoldsForTheirLength) {
  setSetting("botplay", rt::Value(true));
  PlayStateChangeables::botPlay = true;
  rt::Ref<Note> past = note(1000, 0);
  // This note at 49 and the next at 51 lie one pixel either side of 50; the bot hits the first and
  // leaves the second.
  past->y = 49;
  past->setSustainLength(250);
  rt::Ref<Note> ahead = note(1100, 1);
  ahead->y = 51;
  rt::Ref<Note> late = note(900, 2, true, false);
  // Marked too late and not hittable, yet the bot still takes it because its y is past the line.
  gametest::NoteAccess::tooLate(*late) = true;
  late->y = 10;
  Conductor::songPosition = 1000;
  play->keyShit();
  EXPECT_TRUE(past->wasGoodHit());
  EXPECT_TRUE(late->wasGoodHit());
  EXPECT_FALSE(ahead->wasGoodHit());
  EXPECT_EQ(bf->holdTimer(), 0);  // the late note (no length) came last
  // The late note is 100 ms behind the position, but a bot hit is judged "sick" whatever its
  // distance.
  EXPECT_EQ(ScoreIn::saveJudge(*play), (std::vector<std::string>{"sick", "sick"}));
  // The arrows go back to static after the same frame's hits.
  EXPECT_EQ(*game::NoteLanes::playerStrums->memberAt(0)->animation->get_curAnim()->name, "static");

  past = note(1200, 3);
  past->y = 0;
  past->setSustainLength(250);
  play->keyShit();
  EXPECT_EQ(bf->holdTimer(), 250);
}

TEST_F(InputTest, PlaybackHitsOnlyRecordedTimesWithTheirOffsetAndJudgement) {
  // Row 1 has an offset that is not a number, row 2 has no offset, and row 3 has no judgement, as
  // there are just three. Judgements go by row index.
  playBack(R"([[1000, 0, 0, 12.5], [2000, 0, 1, "x"], [3000, 0, 2], [4000, 0, 3, 4]])",
           R"(["good", "sick", "bad"])");
  rt::Ref<Note> recorded = note(1000, 0);
  rt::Ref<Note> badEntry = note(2000, 1);
  rt::Ref<Note> threeNumbers = note(3000, 2);
  rt::Ref<Note> noJudgement = note(4000, 3);
  rt::Ref<Note> absent = note(5000, 0);
  for (const rt::Ref<Note>& n : {badEntry, threeNumbers, noJudgement, absent}) n->y = 100;  // not yet due
  Conductor::songPosition = 1000;
  play->keyShit();
  EXPECT_TRUE(recorded->wasGoodHit());
  EXPECT_EQ(recorded->rating(), "good");
  ASSERT_TRUE(HudIn::currentTimingShown(*play));
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "12.5ms");
  EXPECT_EQ(game::songTallies().goods, 1);
  for (const rt::Ref<Note>& n : {badEntry, threeNumbers, noJudgement, absent}) n->y = 0;
  play->keyShit();
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "0ms");  // no recorded offset
  EXPECT_FALSE(badEntry->wasGoodHit());
  EXPECT_TRUE(threeNumbers->wasGoodHit());
  // Row 2 takes judgement 2: the unusable row 1 is passed over but still counts in the numbering.
  EXPECT_EQ(threeNumbers->rating(), "bad");
  EXPECT_FALSE(noJudgement->wasGoodHit());
  EXPECT_EQ(noJudgement->rating(), "miss");
  EXPECT_FALSE(absent->wasGoodHit());
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 0);  // nothing is recorded in playback
  EXPECT_EQ(play->findByTimeIndex(3000), 2);
  EXPECT_EQ(play->findByTimeIndex(2000), -1);
  EXPECT_TRUE(play->findByTime(2000).isNull());
}

TEST_F(InputTest, ThePlayerReturnsToIdleAfterFourStepsOfSinging) {
  Conductor::changeBPM(120);  // 125 ms a step: four steps are 0.5 s
  bf->animation->play("singLEFT");
  bf->setHoldTimer(0.5);
  play->keyShit();
  EXPECT_TRUE(bf->calls.empty());
  bf->setHoldTimer(0.51);
  play->keyShit();
  EXPECT_EQ(bf->calls, (std::vector<std::string>{"idle"}));
  bf->calls.clear();
  bf->animation->play("singLEFTmiss");
  play->keyShit();
  EXPECT_TRUE(bf->calls.empty());
}

TEST_F(InputTest, TheScriptHearsPressedDirectionsEvenInBotPlay) {
  auto script = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = script;
  PlayStateChangeables::botPlay = true;
  // Sent through the stage and not through down(), because keyShit() reads the controls, which
  // down() bypasses.
  stage->dispatchEvent(keyEvent(true, UP));
  stage->dispatchEvent(keyEvent(true, 'A'));  // left's default key
  game->ticks += 8;  // the controls answer once per frame
  play->keyShit();
  // Up was pressed first, but the pass reports by lane, left before up.
  EXPECT_EQ(script->calls, (std::vector<std::string>{"keyPressed(left)", "keyPressed(up)"}));
  PlayState::luaModchart = nullptr;
}

}  // namespace
