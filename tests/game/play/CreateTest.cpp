// Creation of the play state over fixture charts and the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/render/GxText.h"
#include "engine/ui/GxBar.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/play/Character.h"
#include "game/play/HealthIcon.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayerInput.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/TextCase.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PlayState;
using game::PlayStateChangeables;
using gametest::ClockIn;
using gametest::HudIn;
using gametest::LanesIn;
using gametest::PlayIn;
using gametest::ScoreIn;
using gametest::StageIn;

class CreateTest : public gametest::PlayTest {
 protected:
  // The extra text is raw JSON members for the chart, without braces, so string values carry their
  // own quotes, as in "player2": "gf". The new state also becomes PlayState::instance, which
  // several tests read after dropping the returned reference.
  rt::Ref<PlayState> play(const std::string& song, const std::string& extra = "") {
    game::songSetup().setSong(chartOf(song, extra));
    return created();
  }
  // This counts over the whole log, so a test with several cases has to clear the log before each
  // one.
  size_t capsTo800() const { return count("setFPSCap 800"); }
};

TEST_F(CreateTest, ANullChartPlaysTheTutorial) {
  game::songSetup().setSong(nullptr);
  rt::Ref<PlayState> state = created();
  ASSERT_TRUE(game::songSetup().song());
  EXPECT_EQ(rt::toLowerCase(game::songSetup().song()->get("song").toString()), "tutorial");
  EXPECT_EQ(PlayState::instance.get(), state.get());
  // The first letter is left out so that the check holds for either case of the title. If no
  // presence was sent, at(0) throws and the test fails there.
  EXPECT_NE(presence->calls.at(0).details.find("utorial"), std::string::npos);
}

TEST_F(CreateTest, OnlyACapAbove290RaisesTheFrameRateTo800) {
  struct Case {
    std::optional<int32_t> cap;
    size_t raised;
  };
  // The limit is strict: 290 leaves the rate alone and 291 raises it once. The empty case stands
  // for a save without the setting, and shows as -1 in the trace.
  for (const Case& c : {Case{290, 0}, Case{291, 1}, Case{std::nullopt, 0}}) {
    SCOPED_TRACE(c.cap.value_or(-1));
    log.clear();
    // Settings last from one case to the next, so the empty case has to remove the 291 left by the
    // case before it.
    if (c.cap) setSetting("fpsCap", rt::Value(*c.cap));
    else removeSetting("fpsCap");
    play("Test Song");
    EXPECT_EQ(capsTo800(), c.raised);
  }
}

TEST_F(CreateTest, BipolarInAnyCaseStartsWithFullHealth) {
  EXPECT_EQ(ScoreIn::health(*play("BiPoLaR")), 2);
  // The instance is the state made on the line above. In the same way the last check of this test
  // reads the "Test Song" state, not the one before it.
  EXPECT_TRUE(StageIn::crazyMode(*PlayState::instance));
  EXPECT_EQ(ScoreIn::health(*play("Dorizezoziduz")), 2);
  EXPECT_EQ(ScoreIn::health(*play("Test Song")), 1);
  EXPECT_FALSE(StageIn::isDorizezoziduz(*PlayState::instance));
}

TEST_F(CreateTest, StoryModeKeepsTheJudgementCountersAndBothModesZeroMisses) {
  for (bool story : {true, false}) {
    SCOPED_TRACE(story);
    game::songSetup().isStoryMode = story;
    game::SongTallies& tallies = game::songTallies();
    // The counters start at values other than zero, so that kept (3) and cleared (0) can be told
    // apart. The second group starts at 4 and must be 0 in both modes.
    tallies.sicks = tallies.bads = tallies.shits = tallies.goods = 3;
    tallies.misses = tallies.highestCombo = game::PlayerInput::repPresses = game::PlayerInput::repReleases = 4;
    play("Test Song");
    const int32_t kept = story ? 3 : 0;
    EXPECT_EQ(game::songTallies().sicks, kept);
    EXPECT_EQ(game::songTallies().bads, kept);
    EXPECT_EQ(game::songTallies().shits, kept);
    EXPECT_EQ(game::songTallies().goods, kept);
    EXPECT_EQ(game::songTallies().misses, 0);
    EXPECT_EQ(game::songTallies().highestCombo, 0);
    EXPECT_EQ(game::PlayerInput::repPresses, 0);
    EXPECT_EQ(game::PlayerInput::repReleases, 0);
  }
}

// A working folder that mirrors the project's (links to every entry) with one
// more song folder under assets/data holding a modchart, so that no file is
// added to the shared tree other tests read. Back to the old folder at the end.
class ModchartFolder {
 public:
  // Only the folders on the way to the new song are real: root, root/assets and root/assets/data.
  // Everything beside them is a link. If data itself were a link, the new song folder would be
  // written through it into the shared tree. The links stay valid after the move because
  // current_path() gives an absolute path.
  explicit ModchartFolder(const std::string& song, const std::filesystem::path& where) : old_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    const fs::path root = where / "root";
    mirror(old_, root, "assets");
    mirror(old_ / "assets", root / "assets", "data");
    mirror(old_ / "assets" / "data", root / "assets" / "data", "");
    fs::create_directories(root / "assets" / "data" / song);
    std::ofstream(root / "assets" / "data" / song / "modchart.lua") << "-- empty\n";
    // The working folder belongs to the whole process, so every relative asset path now resolves
    // in the mirror. The move comes last, once the tree is complete.
    fs::current_path(root);
  }
  ~ModchartFolder() { std::filesystem::current_path(old_); }

 private:
  // Links every entry of from into to, except the one named skip (made as a folder).
  static void mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& skip) {
    // create_symlink throws when the name is already taken, so the target folder must not hold the
    // same entries from an earlier run. An empty skip matches no entry, which links the whole
    // folder.
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
      if (e.path().filename() != skip) std::filesystem::create_symlink(e.path(), to / e.path().filename());
  }
  std::filesystem::path old_;
};

TEST_F(CreateTest, AModchartForcesTheFullSceneAndLeavesTheSaveAlone) {
  const std::string song = "modchart-probe";
  setSetting("optimize", rt::Value(true));
  std::vector<std::string> lines;
  game::songSetup().setSong(chartOf(song));
  rt::Ref<PlayState> state;
  {
    // The block bounds the stay in the mirror: its end restores the old folder, even when creation
    // throws. The last check of the test relies on this, as the same song must then find no
    // modchart.
    ModchartFolder folder(song, storage);
    state = created(&lines);
  }
  EXPECT_TRUE(PlayIn::executeModchart(*state));
  // The saved setting is true, yet the value in use is false: the modchart overrides it for this
  // state without writing to the save, which the next check confirms.
  EXPECT_FALSE(PlayStateChangeables::Optimize);
  EXPECT_TRUE(gx::GxG::save->data->get("optimize").asBool());
  EXPECT_EQ(game::songSetup().curStage, "stage");  // the scenery was built
  const std::string expected = "Mod chart: true - assets/data/" + song + "/modchart.lua";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    // Traced lines may carry a prefix, so only the end is compared. The size test has to come
    // first: for a shorter line the unsigned subtraction would wrap round and compare() would
    // throw.
    return l.size() >= expected.size() && l.compare(l.size() - expected.size(), expected.size(), expected) == 0;
  }));
  EXPECT_FALSE(PlayIn::executeModchart(*play(song)));  // in the project's own folder there is none
}

TEST_F(CreateTest, NamesThatLeaveTheDataFolderNameNoModchart) {
  // An empty name, a step to the parent folder and both kinds of slash could each point outside
  // the song's own folder. All four get no modchart and keep the two stock dialogue lines.
  for (const char* song : {"", "../x", "a/b", "a\\b"}) {
    SCOPED_TRACE(song);
    rt::Ref<PlayState> state = play(song);
    EXPECT_FALSE(PlayIn::executeModchart(*state));
    EXPECT_EQ(PlayIn::dialogue(*state), (std::vector<std::string>{"dad:blah blah blah", "bf:coolswag"}));
  }
}

TEST_F(CreateTest, ADialogueFileThatCannotBeReadOrIsEmptyGivesNoLines) {
  game::songSetup().isStoryMode = true;
  game::songSetup().storyWeek = 1;
  const std::filesystem::path file = "assets/data/conflict/conflictDialogue.txt";  // in the working copy
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::vector<std::string> lines;
  };
  // An absent text means no file, while "" means a file with nothing in it. Blank text gives no
  // lines either, and the newline at the end adds none. Other lines pass through unchanged, colons
  // or not, since splitting speaker from text is the dialogue box's work.
  const Case cases[] = {
      {"missing", std::nullopt, {}},
      {"empty", "", {}},
      {"blank", " \n\t\n", {}},
      {"fade last", ":bf:a\n:fade:\n", {":bf:a", ":fade:"}},
      {"no colons", "just words\n", {"just words"}},
      {"invalid UTF-8", "\xFF:bf:x\n", {"\xFF:bf:x"}},  // the box reads it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case would otherwise still be read. Removing a file that is not
    // there is no error, so the first case may run this too.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file, std::ios::binary) << *c.text;
    std::vector<std::string> lines;
    game::songSetup().setSong(chartOf("Conflict"));
    rt::Ref<PlayState> state = created(&lines);
    EXPECT_EQ(PlayIn::dialogue(*state), c.lines);
    const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find("No dialogue") != std::string::npos && l.find(file.string()) != std::string::npos;
    });
    // Only the missing file is reported, and exactly once; an empty or blank file gives no lines
    // without a message. The match asks for both the phrase and the path, so other traced lines do
    // not count.
    EXPECT_EQ(said, c.text ? 0 : 1);
  }
}

TEST_F(CreateTest, PresenceTextsOfAFreePlaySong) {
  game::songSetup().storyDifficulty = 2;
  rt::Ref<PlayState> state = play("Test Song");
  ASSERT_EQ(presence->calls.size(), 1u);
  const gametest::PresenceCall& call = presence->calls[0];
  // The rank comes from the same function the game uses, so this test fixes where the rank stands
  // in the text and not how it is worded.
  EXPECT_EQ(call.details, "Freeplay Test Song (Hard) " + game::Ratings::GenerateLetterRank(0));
  EXPECT_EQ(call.state, "\nAcc: 0% | Score: 0 | Misses: 0");
  EXPECT_EQ(call.smallImageKey, "dad");
  EXPECT_FALSE(call.hasStartTimestamp);
  EXPECT_EQ(StageIn::detailsPausedText(*state), "Paused - Freeplay");
  game::songSetup().isStoryMode = true;
  game::songSetup().storyWeek = 3;
  // The icon key of "mom-car" is cut to "mom". The next line reads it from the instance that this
  // call has just made.
  EXPECT_EQ(StageIn::detailsText(*play("Test Song", R"("player2": "mom-car")")), "Story Mode: Week 3");
  EXPECT_EQ(StageIn::iconRPC(*PlayState::instance), "mom");
}

TEST_F(CreateTest, WeeksChooseTheStageAndTheGirlfriendWhenTheChartDoesNot) {
  setSetting("distractions", rt::Value(true));
  struct Case {
    int32_t week;
    const char* song;
    const char* stage;
    const char* girlfriend;
  };
  // Two weeks look at the song as well: Winter Horrorland turns the mall into mallEvil, and thorns
  // turns the school into schoolEvil, while the girlfriend stays that of the week. An unknown
  // week, here 99, falls back to "stage" and "gf".
  for (const Case& c : {Case{1, "x", "split", "no-gf"}, Case{2, "x", "stage", "gf"}, Case{3, "x", "philly", "gf"},
                        Case{4, "x", "limo", "gf-car"}, Case{5, "x", "mall", "gf-christmas"},
                        Case{5, "Winter Horrorland", "mallEvil", "gf-christmas"}, Case{6, "x", "school", "gf-pixel"},
                        Case{6, "thorns", "schoolEvil", "gf-pixel"}, Case{7, "x", "spooky", "gf"},
                        Case{99, "x", "stage", "gf"}}) {
    SCOPED_TRACE(std::to_string(c.week) + " " + c.song);
    game::songSetup().storyWeek = c.week;
    play(c.song);
    EXPECT_EQ(game::songSetup().curStage, c.stage);
    EXPECT_EQ(game::PlayStage::gf->curCharacter(), c.girlfriend);
  }
  game::songSetup().storyWeek = 4;
  // A stage named by the chart wins over week 4's limo. The girlfriend asked for, "pico", is not
  // taken and becomes "gf", and the week's "gf-car" is not used either.
  play("x", R"("stage": "school", "gfVersion": "pico")");
  EXPECT_EQ(game::songSetup().curStage, "school");
  EXPECT_EQ(game::PlayStage::gf->curCharacter(), "gf");
}

TEST_F(CreateTest, TheCameraStartsByTheOpponent) {
  // The opponent's graphic midpoint over the shipped atlases, taken before
  // the opponent moves; a key without an entry has no graphic, so its
  // midpoint is its position.
  struct Case {
    const char* opponent;
    bool story;
    double x, y;
  };
  // The story flag matters for "gf" alone in this table: in story mode the camera starts 600 px
  // further right (960 against 360) at the same height.
  for (const Case& c : {Case{"dad", false, 740, 450}, Case{"gf", false, 360, 370}, Case{"gf", true, 960, 370},
                        Case{"senpai", false, 572, 486}, Case{"nobody", false, 100, 100}}) {
    SCOPED_TRACE(std::string(c.opponent) + (c.story ? " story" : ""));
    game::songSetup().isStoryMode = c.story;
    rt::Ref<PlayState> state = play("x", std::string(R"("player2": ")") + c.opponent + "\"");
    EXPECT_EQ(StageIn::camFollow(*state)->x, c.x);
    EXPECT_EQ(StageIn::camFollow(*state)->y, c.y);
  }
  game::songSetup().isStoryMode = false;
  // Outside story mode an opponent "gf" takes the girlfriend's place: the girlfriend's own sprite
  // is hidden and the opponent stands at exactly its position.
  play("x", R"("player2": "gf")");
  EXPECT_FALSE(game::PlayStage::gf->visible);
  EXPECT_EQ(game::PlayStage::dad->x, game::PlayStage::gf->x);
  EXPECT_EQ(game::PlayStage::dad->y, game::PlayStage::gf->y);
}

TEST_F(CreateTest, ThePreviousSongsCameraObjectIsUsedOnce) {
  rt::Ref<gx::GxObject> carried = rt::New<gx::GxObject>(7, 8, 1, 1);
  // The object is handed over through a static. The first state to be created takes it and clears
  // the static, so the second has to make its own. The local reference keeps the carried object
  // alive, which makes the comparison of addresses at the end reliable.
  game::PlayStage::prevCamFollow = carried;
  rt::Ref<PlayState> first = play("x");
  EXPECT_EQ(StageIn::camFollow(*first).get(), carried.get());
  EXPECT_FALSE(game::PlayStage::prevCamFollow);
  EXPECT_NE(StageIn::camFollow(*play("x")).get(), carried.get());
}

TEST_F(CreateTest, MembersOnTheLimoStageComeInDrawingOrder) {
  setSetting("distractions", rt::Value(true));
  rt::Ref<PlayState> state = play("x", R"("stage": "limo")");
  // Sprites appear here by the id of their image, other members by their class name. The order is
  // the drawing order: the fast car lies behind the first character, and the limo comes between
  // the first character and the other two.
  const std::vector<std::string> names = memberNames(*state);
  const std::vector<std::string> expected = {"week4:assets/week4/images/limo/limoSunset.png",
                                             "week4:assets/week4/images/limo/bgLimo.png",
                                             "gx.group.GxTypedGroup",
                                             "week4:assets/week4/images/limo/fastCarLol.png",
                                             "game.play.Character",
                                             "week4:assets/week4/images/limo/limoDrive.png",
                                             "game.play.Character",
                                             "game.play.Boyfriend",
                                             "gx.group.GxTypedGroup",
                                             "gx.group.GxTypedGroup",
                                             "gx.GxObject"};
  // This has to stop the test when there are too few members, because the next line builds a range
  // of that length from names.
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(expected.size())), expected);
  EXPECT_EQ(state->memberAt(int32_t(expected.size()))->toString().empty(), false);
  // The member right after the listed eleven is the health bar's background, so the HUD starts
  // only once the scene, the groups and the camera object are in.
  EXPECT_EQ(state->memberAt(int32_t(expected.size())), HudIn::healthBarBG(*state).get());
}

TEST_F(CreateTest, TheHudSitsAtTheBottomInUpscrollAndAtTheTopInDownscroll) {
  for (bool down : {false, true}) {
    SCOPED_TRACE(down);
    setSetting("downscroll", rt::Value(down));
    setSetting("botplay", rt::Value(true));
    rt::Ref<PlayState> state = play("x");
    // With a screen height of 720, downscroll puts the strum line at 720 - 165 = 555 and the bar
    // at 50. Upscroll puts them at 50 and 720 * 0.9 = 648.
    EXPECT_EQ(LanesIn::strumLine(*state)->y, down ? 720 - 165 : 50);
    EXPECT_EQ(HudIn::healthBarBG(*state)->y, down ? 50 : 720 * 0.9);
    EXPECT_EQ(HudIn::healthBar(*state)->y, HudIn::healthBarBG(*state)->y + 4);
    // The label lies 100 px from the bar, towards the middle of the screen in both layouts: at 150
    // in downscroll and at 548 in upscroll.
    EXPECT_EQ(HudIn::botPlayState(*state)->y, HudIn::healthBarBG(*state)->y + (down ? 100 : -100));
    // The bottom line 19 px above the bar's layout: whole at the largest beat zoom.
    EXPECT_EQ(HudIn::tolvaEngineWatermark(*state)->y, down ? 720 * 0.9 + 45 - 19 : HudIn::healthBarBG(*state)->y + 50 - 19);
    // The score moves with the bar, to 100 in downscroll and 648 + 50 - 19 = 679 in upscroll. The
    // watermark above stays at the bottom either way, at 674 or 679.
    EXPECT_EQ(HudIn::scoreTxt(*state)->y, down ? 50 + 50 : 720 * 0.9 + 50 - 19);
    EXPECT_EQ(HudIn::scoreTxt(*state)->x, HudIn::originalX(*state));
    const rt::Ref<gx::GxBasic> label = HudIn::botPlayState(*state);
    // Existing is not enough: the label must also be among the state's members, or it would never
    // be drawn. The replay test below makes the opposite check on the same label.
    EXPECT_TRUE(label->exists &&
                state->members->end() != std::find(state->members->begin(), state->members->end(), label));
  }
}

TEST_F(CreateTest, AReplayShowsReplayTakesItsSettingsAndKeepsItsReplay) {
  setSetting("frames", rt::Value(10));
  // This takes the saved window of 10 frames into the Conductor first, so that the 5 seen later
  // can only come from the replay and the 10 at the end only from putting the save's value back.
  game::Conductor::recalculateTimings();
  rt::Ref<game::Replay> replay = rt::New<game::Replay>("loaded");
  replay->replay()->set("isDownscroll", rt::Value(true));
  replay->replay()->set("sf", rt::Value(5));
  game::songSetup().rep = replay;
  game::songSetup().loadRep = true;
  rt::Ref<PlayState> state = play("x");
  auto added = [&](const rt::Ref<gx::GxText>& t) {
    return std::find(state->members->begin(), state->members->end(), rt::Ref<gx::GxBasic>(t)) != state->members->end();
  };
  EXPECT_TRUE(added(HudIn::replayTxt(*state)));
  // A loaded replay turns bot play on, yet only the replay label is added. The two labels exclude
  // each other.
  EXPECT_FALSE(added(HudIn::botPlayState(*state)));
  EXPECT_TRUE(PlayStateChangeables::useDownscroll);
  EXPECT_TRUE(PlayStateChangeables::botPlay);
  EXPECT_EQ(PlayStateChangeables::safeFrames, 5);
  EXPECT_EQ(game::Conductor::safeFrames, 5);
  EXPECT_EQ(game::songSetup().rep.get(), replay.get());
  EXPECT_EQ(HudIn::replayTxt(*state)->y, HudIn::healthBarBG(*state)->y + 100);
  // The replay's window holds only while the state lives; destroy() puts the saved one back.
  // Without that the next song would be judged with the replay's 5 frames.
  state->destroy();
  states.clear();
  EXPECT_EQ(game::Conductor::safeFrames, 10);  // the save's window again
}

TEST_F(CreateTest, WithoutAReplayANewOneIsMade) {
  play("x");
  ASSERT_TRUE(game::songSetup().rep);
  // The path "na" tells a replay made for this run from a loaded one, such as the "loaded" of the
  // test above.
  EXPECT_EQ(game::songSetup().rep->path(), "na");
}

TEST_F(CreateTest, HudObjectsDrawOnTheHudCamera) {
  setSetting("songPosition", rt::Value(true));
  setSetting("botplay", rt::Value(true));
  rt::Ref<PlayState> state = play("x");
  // An object passes only with a camera list of its own that holds the HUD camera and nothing
  // else. A missing list fails, as does one that names the game camera too.
  auto onHud = [&](gx::GxBasic* b) {
    rt::Ref<rt::Array> list = b->get_cameras();
    return list && list->length() == 1 && list->get(0).asObject() == StageIn::camHUD(*state).get();
  };
  for (gx::GxBasic* b : std::initializer_list<gx::GxBasic*>{
           game::NoteLanes::strumLineNotes.get(), HudIn::healthBar(*state).get(), HudIn::healthBarBG(*state).get(),
           HudIn::iconP1(*state).get(), HudIn::iconP2(*state).get(), HudIn::scoreTxt(*state).get(),
           HudIn::tolvaEngineWatermark(*state).get(), game::PlayHud::songPosBG.get(), game::PlayHud::songPosBar.get()})
    EXPECT_TRUE(onHud(b));
  // The bot play label is left off the HUD camera even though bot play is on here.
  EXPECT_FALSE(onHud(HudIn::botPlayState(*state).get()));
  EXPECT_FALSE(onHud(HudIn::replayTxt(*state).get()));  // moved only for a replay
  EXPECT_EQ(gx::GxG::camera.get(), StageIn::camGame(*state).get());
  EXPECT_EQ(StageIn::camGame(*state)->zoom, StageIn::defaultCamZoom(*state));
  EXPECT_FALSE(gx::GxG::fixedTimestep);
}

TEST_F(CreateTest, AfterDestroyAKeyEventReachesNothing) {
  {
    rt::Ref<PlayState> state = play("x");
    state->destroy();
    state->destroy();  // twice is harmless
    states.clear();
    // Together with the cleared list this drops the references the test knows of, so a listener
    // still on the stage would be called for a state that is gone.
    PlayState::instance = nullptr;
  }
  // Nothing is asserted after this. The test passes when both events, key down and key up, go
  // through the stage without reaching the destroyed state.
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  stage->dispatchEvent(rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 0, 37));
  stage->dispatchEvent(rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true, false, 0, 37));
}

TEST_F(CreateTest, ResumingWhileTheCountdownRunsRestartsItWithTheShortPresence) {
  rt::Ref<PlayState> state = play("Test Song");
  PlayIn::startTimer(*state) = rt::New<gx::GxTimer>();
  PlayIn::startTimer(*state)->start(10, nullptr, 5);
  // A started timer that is not active imitates a countdown stopped by the pause menu. With the
  // paused flag set, closing the substate should resume it.
  PlayIn::startTimer(*state)->active = false;
  ClockIn::paused(*state) = true;
  presence->calls.clear();
  state->closeSubState();
  EXPECT_TRUE(PlayIn::startTimer(*state)->active);
  EXPECT_FALSE(ClockIn::paused(*state));
  ASSERT_EQ(presence->calls.size(), 1u);
  // During the countdown the mode alone goes into details and the song moves to the state text,
  // with no time shown. Once the song runs, as in the second half, the full text returns with a
  // timestamp.
  EXPECT_EQ(presence->calls[0].details, "Freeplay");
  EXPECT_EQ(presence->calls[0].state, "Test Song (Normal) " + game::Ratings::GenerateLetterRank(0));
  EXPECT_FALSE(presence->calls[0].hasStartTimestamp);

  PlayIn::startTimer(*state)->cancel();
  // A finished timer marks the countdown as over, so resuming now reports the time left: 90000 -
  // 30000 = 60000 ms.
  PlayIn::startTimer(*state)->finished = true;
  ClockIn::songLength(*state) = 90000;
  game::Conductor::songPosition = 30000;
  ClockIn::paused(*state) = true;
  state->closeSubState();
  ASSERT_EQ(presence->calls.size(), 2u);
  EXPECT_EQ(presence->calls[1].details, "Freeplay Test Song (Normal) " + game::Ratings::GenerateLetterRank(0));
  EXPECT_TRUE(presence->calls[1].hasStartTimestamp);
  EXPECT_EQ(presence->calls[1].endTimestamp, 60000);
  // The resume before this cleared the paused flag, so closing a substate again sends no third
  // presence.
  state->closeSubState();  // not paused: nothing
  EXPECT_EQ(presence->calls.size(), 2u);
}

}  // namespace
