// The frame update: the order of its steps as the script sees them, the
// script's switches, the notes-per-second count, pause, the chart-editor
// key, the icons, the song's start, cheering, the camera, the zoom, death
// and the reset key, note spawning and the key pass outside cut-scenes.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/ui/GxBar.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/WallClock.h"
#include "game/play/HealthIcon.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/display/InputEvents.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/core/access/GxStateAccess.h"
#include "tests/game/play/HitFixture.h"
#include "tests/game/play/PlayAccess.h"

using gxtest::GameBaseAccess;
using gxtest::StateAccess;

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::ClockIn;
using gametest::HudIn;
using gametest::InputIn;
using gametest::LanesIn;
using gametest::PlayIn;
using gametest::ScoreIn;
using gametest::StageIn;

// In seconds, as update takes it: one frame moves the song position by 1000 * STEP, about 8.33 ms,
// while step() adds a whole 8 to the engine's ticks.
constexpr double STEP = 1.0 / 120;
constexpr int32_t FRAME_ENTER = 13, SEVEN = 55;

// Cuts a recorded call at its first "=" or "(", so "songPos=10" becomes "songPos". A call with
// neither, such as "get cameraAngle:float", stays whole because substr takes npos as "to the end".
std::string name(const std::string& call) { return call.substr(0, call.find_first_of("=(")); }

// Drives the update of the fixture's state directly, one frame at a time, with key events sent to
// the stage between frames. Tests put the state in the condition they need through the access
// structs, step it, then read back its fields, the script's recorded calls or the requested
// overlay.
class FrameTest : public gametest::HitTest {
 protected:
  // Puts play past the song's start and supplies a camera target and a vocal track. These belong
  // to the present play only: plain() replaces it, so a test that calls plain() again must set
  // again what it relies on, as the reset-key test does with startingSong.
  void SetUp() override {
    HitTest::SetUp();
    ClockIn::startingSong(*play) = false;
    StageIn::camFollow(*play) = rt::New<gx::GxObject>(0, 0, 1, 1);
    ClockIn::vocals(*play) = rt::New<gx::GxSound>();
  }
  // Calls the state's update itself instead of running the game loop. The global elapsed time and
  // the argument must agree, since code may read either.
  void step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      gx::GxG::elapsed = STEP;
      game->ticks += 8;
      play->update(STEP);
    }
  }
  // Only delivers the event; the press is acted on by the frame that follows, so a step() has to
  // come after it.
  void press(int32_t code) { stage->dispatchEvent(keyEvent(true, code)); }
  // Up, one engine step (its press fades), down again.
  void pressAgain(int32_t code) {
    stage->dispatchEvent(keyEvent(false, code));
    // This is the game's own step, not the step() above: calling the state's update alone is not
    // what makes the engine forget the earlier press.
    game->step();
    press(code);
  }
  // Sections of the chart: whose turn each is.
  void sections(std::initializer_list<bool> mustHit) {
    // Builds the sections as JSON text, with a comma only once the list has an entry. {false,
    // true} makes steps 0 to 15 the opponent's and steps 16 to 31 the player's.
    std::string list;
    for (bool m : mustHit)
      list += std::string(list.empty() ? "" : ",") + R"({"sectionNotes": [], "lengthInSteps": 16, "mustHitSection": )" +
              (m ? "true" : "false") + "}";
    game::songSetup().setSong(chartOf("x", "\"notes\": [" + list + "]"));
  }
  // The heads-up items, as members of the state.
  void hud() {
    HudIn::healthBarBG(*play) = rt::New<gx::GxSprite>();
    // The bar reads the state's field by the name "health" over the range 0 to 2, so health 1
    // shows as 50 percent.
    HudIn::healthBar(*play) = rt::New<gx::GxBar>(100, 600, gx::GxBarFillDirection::RIGHT_TO_LEFT, 600, 10,
                                         rt::Ref<rt::Object>(play), "health", 0, 2);
    HudIn::tolvaEngineWatermark(*play) = rt::New<gx::GxText>(0, 0, 0, "w", 16);
    HudIn::scoreTxt(*play) = rt::New<gx::GxText>(0, 0, 0, "", 20);
    HudIn::iconP1(*play) = rt::New<game::HealthIcon>("bf", true);
    HudIn::iconP2(*play) = rt::New<game::HealthIcon>("dad", false);
    // Being members, the items are updated along with the state, which is how the bar picks up a
    // changed health.
    for (gx::GxBasic* b : hudItems()) play->add(rt::Ref<gx::GxBasic>(b));
  }
  // The six items that showOnlyStrums hides. The pointers are borrowed from the state's fields, so
  // hud() must have filled those first.
  std::vector<gx::GxBasic*> hudItems() {
    return {HudIn::healthBarBG(*play).get(), HudIn::tolvaEngineWatermark(*play).get(), HudIn::healthBar(*play).get(),
            HudIn::iconP1(*play).get(),      HudIn::iconP2(*play).get(),               HudIn::scoreTxt(*play).get()};
  }
  // The index within the icon's current animation: the icon tests expect 0 for the ordinary face
  // and 1 for the losing one.
  static int32_t frameOf(const gx::GxSprite& icon) { return icon.animation->get_curAnim()->curFrame; }
};

TEST_F(FrameTest, TheScriptSeesTheStepsInOrder) {
  sections({false});
  auto script = rt::New<gametest::ScriptVars>();
  PlayState::luaModchart = script;
  // The script is consulted for a song under way, so both switches go on together with the script
  // itself.
  PlayIn::executeModchart(*play) = ClockIn::songStarted(*play) = true;
  // mustPress false makes it the opponent's note. Marked as already hit, it leads the note pass to
  // the opponent singing, which the script sees as playerTwoSing.
  rt::Ref<Note> due = note(0, 1, false);
  due->setWasGoodHit(true);  // the opponent's, due now
  Conductor::songPosition = 10;
  // The key pass reports this key to the script, which puts a last entry in the list.
  press('A');
  step();
  std::vector<std::string> names;
  // Arguments are cut off so that the comparison is about order alone; the two values that matter
  // are checked on their own afterwards.
  for (const std::string& c : script->calls) names.push_back(name(c));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "songPos", "hudZoom", "cameraZoom", "update",  // script values, then its hook
                       "get cameraAngle:float", "get camHudAngle:float", "get showOnlyStrums:bool",
                       "get strumLine1Visible:bool", "get strumLine2Visible:bool",
                       "mustHit",  // the section, after the base update
                       "get followXOffset:float", "get followYOffset:float", "playerTwoTurn",
                       "playerTwoSing",  // the note pass
                       "keyPressed"}));  // the key pass, last
  // The position is the one set before the step: the script is told it before the frame moves the
  // clock on.
  EXPECT_EQ(script->calls[0], "songPos=10");
  EXPECT_EQ(script->calls[3], "update(" + rt::Value(STEP).toString() + ")");
}

TEST_F(FrameTest, TheScriptsSwitchesHideTheHudAndTheArrows) {
  hud();
  auto script = rt::New<gametest::ScriptVars>();
  PlayState::luaModchart = script;
  PlayIn::executeModchart(*play) = ClockIn::songStarted(*play) = true;
  // camHudAngle is left out on purpose. The recording script answers null for a name it lacks, and
  // the camera angle must then come out as 0.
  script->vars = {{"showOnlyStrums", rt::Value(true)}, {"strumLine1Visible", rt::Value(false)},
                  {"strumLine2Visible", rt::Value(true)}, {"cameraAngle", rt::Value(12.5)}};
  step();
  for (gx::GxBasic* b : hudItems()) EXPECT_FALSE(b->visible);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(game::NoteLanes::cpuStrums->memberAt(i)->visible);
    EXPECT_TRUE(game::NoteLanes::playerStrums->memberAt(i)->visible);
  }
  EXPECT_EQ(gx::GxG::camera->angle, 12.5);
  EXPECT_EQ(StageIn::camHUD(*play)->angle, 0);  // absent: 0
  script->vars["showOnlyStrums"] = rt::Value(false);
  // The switches are applied again on each frame, so turning showOnlyStrums off brings the items
  // back without any other call.
  step();
  for (gx::GxBasic* b : hudItems()) EXPECT_TRUE(b->visible);
  // A player group of fewer than four arrows: only those exist to hide.
  game::NoteLanes::playerStrums->remove(rt::Ref<gx::GxSprite>(game::NoteLanes::playerStrums->memberAt(3)), true);
  script->vars["strumLine2Visible"] = rt::Value(false);
  step();
  EXPECT_FALSE(game::NoteLanes::playerStrums->memberAt(2)->visible);
  // strumLineNotes still holds all eight arrows. Index 7 is the fourth player arrow, just taken
  // out of playerStrums, so hiding that group no longer reaches it.
  EXPECT_TRUE(game::NoteLanes::strumLineNotes->memberAt(7)->visible);
  // As the host publishes them: numbers, 1 shown and 0 hidden.
  script->vars["strumLine1Visible"] = rt::Value(1);
  script->vars["strumLine2Visible"] = rt::Value(0);
  script->vars["showOnlyStrums"] = rt::Value(0);
  step();
  for (gx::GxBasic* b : hudItems()) EXPECT_TRUE(b->visible);
  EXPECT_TRUE(game::NoteLanes::cpuStrums->memberAt(0)->visible);
  EXPECT_FALSE(game::NoteLanes::playerStrums->memberAt(0)->visible);
}

TEST_F(FrameTest, NotesPerSecondCountsHitsOfTheLastSecondOfWallTime) {
  double now = 1250;
  // The lambda holds now by reference, so assigning to now moves the clock. step() has no effect
  // on it, which keeps the count apart from frame time.
  game::setWallClockForTests([&] { return now; });
  ScoreIn::notesHitArray(*play) = {0, 300, 900, 1200};
  step();
  // At 1250 the hit at 0 is 1250 ms old and falls out, while 300, 900 and 1200 are at most 950 ms
  // old and count.
  EXPECT_EQ(ScoreIn::nps(*play), 3);
  EXPECT_EQ(ScoreIn::maxNPS(*play), 3);
  now = 2000;
  step();
  // At 2000 the hit at 900 is 1100 ms old and is removed from the array, leaving 1200 at 800 ms.
  // The maximum keeps its earlier 3.
  EXPECT_EQ(ScoreIn::notesHitArray(*play), (std::vector<double>{1200}));
  EXPECT_EQ(ScoreIn::nps(*play), 1);
  EXPECT_EQ(ScoreIn::maxNPS(*play), 3);
}

TEST_F(FrameTest, PauseOpensTheOverlayAtThePlayerOrRarelyTheAlternatePause) {
  // Makes the fake known under the pause screen's class name, by which the state finds the screen
  // to open.
  gametest::FakeOverlay::staticClass();
  ClockIn::startedCountdown(*play) = true;
  bf->setPosition(300, 200);
  // Seeds whose first draw of 0 to 100 is at least 0.1, and below it.
  auto seedWhere = [](bool low) {
    // Tries seeds from 1 upwards. A draw below 0.1 out of 100 comes about once in a thousand, so
    // the low search takes many more tries. It leaves the generator used, so the found seed has to
    // be set again before the frame.
    for (int32_t seed = 1;; ++seed) {
      gx::GxG::random->set_initialSeed(seed);
      if ((gx::GxG::random->float_(0, 100) < 0.1) == low) return seed;
    }
  };
  // Searched for before the other seed is set, because the search itself overwrites the
  // generator's seed.
  const int32_t seed = seedWhere(true);
  gx::GxG::random->set_initialSeed(seedWhere(false));
  press(FRAME_ENTER);
  step();
  EXPECT_TRUE(ClockIn::paused(*play));
  EXPECT_FALSE(play->persistentUpdate);
  EXPECT_TRUE(play->persistentDraw);
  auto* overlay = dynamic_cast<gametest::FakeOverlay*>(StateAccess::_requestedSubState(*play).get());
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->atX, bf->getScreenPosition()->x);
  EXPECT_EQ(overlay->atY, bf->getScreenPosition()->y);

  // A fresh state is neither paused nor holding a requested overlay, so what is found below comes
  // from the second press.
  plain();
  ClockIn::startedCountdown(*play) = true;
  gx::GxG::random->set_initialSeed(seed);
  // Enter is still down from the first press, and a second key-down on a held key would not count
  // as a new press.
  pressAgain(FRAME_ENTER);
  const std::vector<std::string> lines = traced([&] { step(); });
  EXPECT_TRUE(ClockIn::paused(*play));
  // The alternative screen is not there: the ordinary overlay opens instead.
  EXPECT_TRUE(dynamic_cast<gametest::FakeOverlay*>(StateAccess::_requestedSubState(*play).get()));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].find("LUTEBOX MAN EASTER EGG"), std::string::npos);
  EXPECT_NE(lines[1].find("game.screens.LuteboxPause is not available"), std::string::npos);

  plain();
  PlayIn::canPause(*play) = false;
  ClockIn::startedCountdown(*play) = true;
  pressAgain(FRAME_ENTER);
  step();
  EXPECT_FALSE(ClockIn::paused(*play));
}

TEST_F(FrameTest, TheChartEditorKeyLeavesForGood) {
  gametest::FakeChartEditor::staticClass();
  rt::Ref<PlayState> real = created();
  auto script = rt::New<gametest::ScriptVars>();
  PlayState::luaModchart = script;
  const rt::Ref<gx::GxState> was = GameBaseAccess::_state(*gx::GxG::game);
  // The previous state is kept in was and put back at the end, so the fixture finds the game as it
  // left it.
  GameBaseAccess::_state(*gx::GxG::game) = real;  // current, so its listeners answer
  presence->calls.clear();
  stage->dispatchEvent(keyEvent(true, 37));
  // Shows that the listeners answer before the key is pressed; otherwise the check after leaving
  // would pass for the wrong reason.
  EXPECT_TRUE(InputIn::keys(*real)[0]);
  press(SEVEN);
  gx::GxG::elapsed = STEP;
  PlayIn::inCutscene(*real) = true;  // no key pass: only the editor key matters here
  real->update(STEP);
  ASSERT_FALSE(presence->calls.empty());
  EXPECT_EQ(presence->calls.back().details, "Chart Editor");
  EXPECT_TRUE(presence->calls.back().hasStartTimestamp);
  EXPECT_TRUE(dynamic_cast<gametest::FakeChartEditor*>(GameBaseAccess::_requestedState(*gx::GxG::game).get()));
  EXPECT_EQ(script->calls.back(), "die");
  EXPECT_FALSE(PlayState::luaModchart);
  stage->dispatchEvent(keyEvent(true, 39));
  EXPECT_FALSE(InputIn::keys(*real)[3]);  // the listeners are gone
  // Drops the pending switch to the fake editor, so no later game step carries it out.
  GameBaseAccess::_requestedState(*gx::GxG::game) = nullptr;
  GameBaseAccess::_state(*gx::GxG::game) = was;
}

TEST_F(FrameTest, TheKeyPassRunsOutsideCutScenesOnly) {
  setSetting("botplay", rt::Value(true));
  // SetUp turned this off. With bot play on, the key pass hits a due note by itself and no key
  // event is needed.
  PlayStateChangeables::botPlay = true;
  rt::Ref<Note> n = note(0, 0);
  n->y = 0;
  PlayIn::inCutscene(*play) = true;
  step();
  EXPECT_FALSE(n->wasGoodHit());
  // The same note, still unhit, is taken as soon as the flag drops, so the cut-scene was the one
  // thing holding it back.
  PlayIn::inCutscene(*play) = false;
  step();
  EXPECT_TRUE(n->wasGoodHit());
}

TEST_F(FrameTest, TheIconsFollowTheHealthBarAndShowTheLosingFace) {
  hud();
  struct Case {
    double health;
    int32_t p1Frame, p2Frame;
  };
  // Health 0.3 is 15 percent and shows the player's losing face; 1 is 50 percent and shows
  // neither; 1.7 is 85 percent and shows the opponent's.
  for (const Case& c : {Case{0.3, 1, 0}, Case{1, 0, 0}, Case{1.7, 0, 1}}) {
    ScoreIn::health(*play) = c.health;
    step(20);  // the bar and the icons' size settle
    const double percent = HudIn::healthBar(*play)->get_percent();
    EXPECT_NEAR(percent, c.health * 50, 1e-9);
    // The bar fills from the right, so its edge lies at the unfilled share of its width. At 15
    // percent, with x 100 and width 600, that is 100 + 600 * 0.85 = 610, and iconP1 sits at 584.
    const double at = HudIn::healthBar(*play)->x + HudIn::healthBar(*play)->width * (100 - percent) * 0.01;
    EXPECT_DOUBLE_EQ(HudIn::iconP1(*play)->x, at - 26) << c.health;
    // Puts the right edge of iconP2 at 26 px past the meeting point, mirroring iconP1, whose left
    // edge is 26 px before it.
    EXPECT_DOUBLE_EQ(HudIn::iconP2(*play)->x, at - (HudIn::iconP2(*play)->width - 26)) << c.health;
    EXPECT_EQ(frameOf(*HudIn::iconP1(*play)), c.p1Frame) << c.health;
    EXPECT_EQ(frameOf(*HudIn::iconP2(*play)), c.p2Frame) << c.health;
  }
  // A bopped icon settles halfway back to 150 px each frame.
  HudIn::iconP1(*play)->setGraphicSize(250);
  HudIn::iconP1(*play)->updateHitbox();
  step();
  // Halfway from 250 to 150: (250 + 150) / 2 = 200.
  EXPECT_EQ(HudIn::iconP1(*play)->width, 200);
}

TEST_F(FrameTest, TheSongStartsOnTheFirstFrameAtOrPastZero) {
  ClockIn::startingSong(*play) = true;
  Conductor::songPosition = -20;
  step();
  EXPECT_TRUE(ClockIn::startingSong(*play));  // no countdown yet: the clock stands
  EXPECT_EQ(Conductor::songPosition, -20);
  ClockIn::startedCountdown(*play) = true;
  // Two frames reach about -3.33, still short of zero. The third crosses to about 5 and starts the
  // song.
  step(2);
  EXPECT_FALSE(ClockIn::songStarted(*play));
  EXPECT_NEAR(Conductor::songPosition, -20 + 2000 * STEP, 1e-9);
  step();
  EXPECT_TRUE(ClockIn::songStarted(*play));
  EXPECT_FALSE(ClockIn::startingSong(*play));
  // Read after the start instead of computed, so the test asserts nothing about where starting
  // leaves the clock, only that the next frame adds one step.
  const double at = Conductor::songPosition;
  step();
  EXPECT_NEAR(Conductor::songPosition, at + 1000 * STEP, 1e-9);
  EXPECT_EQ(ClockIn::songPositionBar(*play), Conductor::songPosition);
}

TEST_F(FrameTest, TheGirlfriendCheersOncePerWindowAndReArms) {
  sections({false, false, false, false});
  // A beat lasts 500 ms at 120 bpm, so atBeat lands 10 ms inside the beat it names. The four
  // sections span 64 steps, beats 0 to 15.
  Conductor::changeBPM(120);
  StageIn::allowedToHeadbang(*play) = true;
  gametest::PlayIn::curSong(*play) = "Bopeebo";
  gf->animation->play("danceLeft");
  // A running total over the whole test, so an unchanged number means no new cheer.
  auto cheers = [&] {
    int32_t n = 0;
    for (const std::string& c : gf->calls) n += c == "cheer";
    return n;
  };
  auto atBeat = [&](int32_t beat) {
    Conductor::songPosition = beat * 500 + 10;
    step();
  };
  atBeat(7);
  EXPECT_EQ(cheers(), 1);
  atBeat(7);
  EXPECT_EQ(cheers(), 1);  // already cheered in this window
  atBeat(8);
  atBeat(15);
  EXPECT_EQ(cheers(), 2);  // the failed test re-armed it
  // 135 and 143 leave 7 when divided by 8, just as 7 and 15 do, so they fit the spacing of the
  // beats that cheered and differ by lying far later.
  atBeat(135);             // outside the song's range
  atBeat(143);
  EXPECT_EQ(cheers(), 2);
}

TEST_F(FrameTest, TheCameraFollowsTheSectionsSingerWithTheScriptsWholeOffsets) {
  sections({false, true});
  auto script = rt::New<gametest::ScriptVars>();
  // Fractions that tell truncation from rounding: 7.9 becomes 7, and -2.5 becomes -2 where
  // rounding down would make it -3.
  script->vars = {{"followXOffset", rt::Value(7.9)}, {"followYOffset", rt::Value(-2.5)}};
  PlayState::luaModchart = script;
  Conductor::songPosition = 10;
  step();
  const rt::Ref<gx::GxPoint> dadMid = dad->getMidpoint();
  EXPECT_EQ(StageIn::camFollow(*play)->x, dadMid->x + 150 + 7);
  EXPECT_EQ(StageIn::camFollow(*play)->y, dadMid->y - 100 - 2);
  Conductor::changeBPM(100);
  // At 100 bpm a step lasts 150 ms, so this is 16 * 150 + 10 = 2410 ms, just inside step 16.
  Conductor::songPosition = Conductor::stepCrochet * 16 + 10;  // the second section: the player's
  game::songSetup().curStage = "mall";
  step();
  const rt::Ref<gx::GxPoint> bfMid = bf->getMidpoint();
  EXPECT_EQ(StageIn::camFollow(*play)->x, bfMid->x - 100 + 7);
  // On this stage the height is 200 above the midpoint with no script offset in it, while x keeps
  // the usual -100 and the script's 7.
  EXPECT_EQ(StageIn::camFollow(*play)->y, bfMid->y - 200);
}

TEST_F(FrameTest, TheZoomSettlesByAFixedFactorEachFrame) {
  StageIn::camZooming(*play) = true;
  StageIn::defaultCamZoom(*play) = 1.05;
  gx::GxG::camera->set_zoom(1.25);
  StageIn::camHUD(*play)->set_zoom(1.1);
  step();
  // The distance to the default shrinks to 0.95 of itself: 1.05 + 0.2 * 0.95 = 1.24. The heads-up
  // camera settles towards 1 instead: 1 + 0.1 * 0.95 = 1.095.
  EXPECT_NEAR(gx::GxG::camera->zoom, 1.24, 1e-12);
  EXPECT_NEAR(StageIn::camHUD(*play)->zoom, 1.095, 1e-12);
}

TEST_F(FrameTest, HealthAtZeroOrTheResetKeyEndsInTheGameOverOverlay) {
  gametest::FakeGameOver::staticClass();
  ScoreIn::health(*play) = 0;
  StageIn::storyDifficultyText(*play) = "Normal";
  ScoreIn::songScore(*play) = 120;
  game::songTallies().misses = 9;
  presence->calls.clear();
  step();
  EXPECT_TRUE(bf->stunned());
  EXPECT_TRUE(ClockIn::paused(*play));
  EXPECT_FALSE(play->persistentUpdate || play->persistentDraw);
  auto* over = dynamic_cast<gametest::FakeGameOver*>(StateAccess::_requestedSubState(*play).get());
  ASSERT_TRUE(over);
  EXPECT_EQ(over->atX, bf->getScreenPosition()->x);
  ASSERT_FALSE(presence->calls.empty());
  // rfind from position 0 is a prefix test, so whatever follows the difficulty is left open.
  EXPECT_EQ(presence->calls.back().details.rfind("GAME OVER -- x (Normal) ", 0), 0u);
  EXPECT_EQ(presence->calls.back().state, "\nAcc: 0% | Score: 120 | Misses: 9");
  // Health is still 0 on this frame, so the ending would be announced again if the condition alone
  // decided it.
  step();
  int32_t gameOvers = 0;
  for (const gametest::PresenceCall& c : presence->calls) gameOvers += c.details.rfind("GAME OVER -- ", 0) == 0;
  EXPECT_EQ(gameOvers, 1);  // once

  for (bool resetButton : {false, true}) {
    // Starts each round with a character that is not stunned; the first round expects false right
    // after a death.
    plain();
    ClockIn::startingSong(*play) = false;
    setSetting("resetButton", rt::Value(resetButton));
    pressAgain('R');
    step();
    EXPECT_EQ(bf->stunned(), resetButton);
  }
}

// Spawning takes the front note without moving the rest; by name the list
// is still exactly the notes that wait, in order, one view on every read,
// and written through (an insert, a whole new list) it is what spawns next.
TEST_F(FrameTest, TheWaitingListByNameIsWhatStillWaits) {
  rt::Ref<Note> first = rt::New<Note>(3400, 0, nullptr, false, true);
  rt::Ref<Note> second = rt::New<Note>(3401, 1, nullptr, false, true);
  rt::Ref<Note> third = rt::New<Note>(3402, 2, nullptr, false, true);
  rt::Ref<Note> far = rt::New<Note>(9000, 3, nullptr, false, true);
  LanesIn::unspawnNotes(*play) = {first, second, third, far};
  Conductor::songPosition = 0;
  // plain() turned this on. Spawning does not depend on it, as the notes still come into play.
  LanesIn::generatedMusic(*play) = false;
  const rt::Value view = rt::field(rt::Value(play.get()), "unspawnNotes");
  // A borrowed pointer kept alive by view. It is fetched once, before any change, so later reads
  // through it show that the view is live and not a snapshot.
  rt::Array* waiting = view.as<rt::Array>();
  ASSERT_TRUE(waiting);
  auto names = [&] {
    std::vector<Note*> out;
    for (int32_t i = 0; i < waiting->length(); ++i) out.push_back(waiting->get(i).as<Note>());
    return out;
  };
  step();
  EXPECT_EQ(names(), (std::vector<Note*>{second.get(), third.get(), far.get()}));
  EXPECT_EQ(rt::field(rt::Value(play.get()), "unspawnNotes").as<rt::Array>(), waiting);
  step();
  EXPECT_EQ(names(), (std::vector<Note*>{third.get(), far.get()}));
  // Written by name: the inserted note comes on next.
  rt::Ref<Note> inserted = rt::New<Note>(3403, 0, nullptr, false, true);
  waiting->insert(0, rt::Value(inserted));
  step();
  // The two spawned earlier and the inserted one; third was pushed back behind it and still waits.
  ASSERT_EQ(LanesIn::notes(*play)->length, 3);
  EXPECT_EQ(LanesIn::notes(*play)->memberAt(2), inserted.get());
  EXPECT_EQ(names(), (std::vector<Note*>{third.get(), far.get()}));
  // A whole list set by name replaces what waits.
  rt::setField(rt::Value(play.get()), "unspawnNotes", rt::Value(rt::newArray({rt::Value(far)})));
  // Read through the view fetched at the start, not the array just assigned: setting the field has
  // to change what that view shows.
  EXPECT_EQ(names(), (std::vector<Note*>{far.get()}));
  EXPECT_EQ(LanesIn::unspawnNotes(*play), (std::vector<rt::Ref<Note>>{far}));
  step();
  EXPECT_EQ(LanesIn::notes(*play)->length, 3);  // 9000 is not due yet
}

TEST_F(FrameTest, AtMostOneNoteEntersPlayPerFrame) {
  rt::Ref<Note> first = rt::New<Note>(3400, 0, nullptr, false, true);
  rt::Ref<Note> second = rt::New<Note>(3401, 1, nullptr, false, true);
  rt::Ref<Note> far = rt::New<Note>(9000, 1, nullptr, false, true);
  LanesIn::unspawnNotes(*play) = {first, second, far};
  Conductor::songPosition = 0;
  LanesIn::generatedMusic(*play) = false;
  // Both near notes could come on now, being 1 ms apart, but the second has to wait for the next
  // frame.
  step();
  ASSERT_EQ(LanesIn::notes(*play)->length, 1);
  EXPECT_EQ(LanesIn::notes(*play)->memberAt(0), first.get());
  step();
  ASSERT_EQ(LanesIn::notes(*play)->length, 2);
  EXPECT_EQ(LanesIn::notes(*play)->memberAt(1), second.get());
  step();
  EXPECT_EQ(LanesIn::notes(*play)->length, 2);
  EXPECT_EQ(LanesIn::unspawnNotes(*play).size(), 1u);
  LanesIn::unspawnNotes(*play) = {nullptr, far};
  // far is now 1000 ms ahead, closer than the 3400 ms at which first came on, so only the null in
  // front of it holds it back.
  Conductor::songPosition = 8000;
  step();
  EXPECT_EQ(LanesIn::notes(*play)->length, 2);  // a null first entry spawns nothing
}

}  // namespace
