// The play state's parts built alone, over a scene of the test's own and no
// play state: the song clock's count-in and its positions of a moment, the
// score keeper's judgements and misses, the replay's playback look-ups, and
// the judge, whose every hit and miss is judged at the moment it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/QuillFunctions.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/play/HitJudge.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayStage.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/audio/SoundMixer.h"
#include "platform/json/JsonReader.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "tests/game/play/GeneratedSong.h"
#include "tests/game/play/LoopFixture.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/NoteAccess.h"

namespace {

using game::Conductor;
using game::PlayStateChangeables;
using game::Rating;

// A scene of the test's own: a group to show things on and a HUD camera.
class TestScene final : public game::PlayScene {
 public:
  TestScene() : group_(rt::New<gx::GxGroup>()), camera_(rt::New<gx::GxCamera>()) {}
  void addMember(rt::Ref<gx::GxBasic> member) override { group_->add(std::move(member)); }
  void removeMember(rt::Ref<gx::GxBasic> member) override { group_->remove(std::move(member)); }
  void reserveMembers(size_t) override {}
  const gx::GxGroup& shown() const override { return *group_; }
  const rt::Ref<gx::GxCamera>& hudCamera() const override { return camera_; }
  int32_t beat() const override { return 0; }
  int32_t step() const override { return 0; }
  const std::string& curSong() const override { return song_; }
  bool left() const override { return false; }
  rt::Ref<rt::Object> byName() override { return group_; }
  void tweenCamIn() override {}

  // The texts on the scene, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < group_->length; ++i)
      if (auto* t = dynamic_cast<gx::GxText*>(group_->memberAt(i)); t && t->exists) out.push_back(t->text);
    return out;
  }

 private:
  rt::Ref<gx::GxGroup> group_;
  rt::Ref<gx::GxCamera> camera_;
  std::string song_ = "Parts";
};

rt::Ref<game::Replay> replayOf(const std::string& notesJson, const std::string& judgementsJson) {
  rt::Ref<game::Replay> r = rt::New<game::Replay>("parts");
  r->replay()->set("songNotes", platform::JsonReader::parse(notesJson));
  r->replay()->set("songJudgements", platform::JsonReader::parse(judgementsJson));
  return r;
}

std::vector<double> entryOf(const rt::Value& v) {
  std::vector<double> out;
  if (const rt::Array* a = v.as<rt::Array>())
    for (int32_t i = 0; i < a->length(); ++i) out.push_back(a->get(i).asNumber());
  return out;
}

// The judge and the parts it is made over, as the play state wires them.
struct JudgeParts {
  explicit JudgeParts(const rt::Ref<rt::Object>& script)
      : lanes(scene), hud(scene, score), stage(scene, clock, score, game::ScriptSlot(script)),
        judge(clock, lanes, score, hud, stage, playback, game::ScriptSlot(script)) {
    score.construct();
  }
  TestScene scene;
  game::SongClock clock;
  game::ScoreKeeper score;
  game::NoteLanes lanes;
  game::PlayHud hud;
  game::PlayStage stage;
  game::ReplayPlayback playback;
  game::HitJudge judge;
};

class PartsTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game::Paths::setCurrentLevel("week0");
    setSetting("botplay", rt::Value(false));
    setSetting("accuracyMod", rt::Value(1));
    PlayStateChangeables::botPlay = false;
    PlayStateChangeables::safeFrames = 10;
    Conductor::applySafeFrames(10);
    game::songSetup().loadRep = false;
    game::songSetup().rep = nullptr;
    lua = rt::New<gametest::LuaProbe>();
    held = lua;
    parts = std::make_unique<JudgeParts>(held);
  }
  void TearDown() override {
    parts.reset();
    held = nullptr;
    PlayTest::TearDown();
  }

  // A player's head note of the lane at a time, not yet hit.
  rt::Ref<game::Note> head(double time, int32_t lane) {
    rt::Ref<game::Note> n = rt::New<game::Note>(time, lane, nullptr, false, true);
    n->setMustPress(true);
    gametest::NoteAccess::canBeHit(*n) = true;
    return n;
  }
  const std::string& lastCall() const { return lua->calls.back(); }

  rt::Ref<rt::Object> held;  // where the play state would hold its script
  rt::Ref<gametest::LuaProbe> lua;
  std::unique_ptr<JudgeParts> parts;
};

TEST_F(PartsTest, AHitIsJudgedScoredRecordedAndToldAtTheMomentGiven) {
  struct Case {
    double offset;
    Rating rating;
  };
  // The frame's position is far from every press: only the moment given counts.
  Conductor::songPosition = 50000;
  int32_t lane = 0;
  for (const Case& c : {Case{-120, Rating::Bad}, Case{-40.25, Rating::Sick}, Case{0, Rating::Sick},
                        Case{64.5, Rating::Good}, Case{140, Rating::Shit}}) {
    SCOPED_TRACE(c.offset);
    rt::Ref<game::Note> n = head(10000, lane);
    const double at = 10000 + c.offset;
    parts->judge.hit(*n, at);
    EXPECT_EQ(n->rating(), game::ratingName(c.rating));
    EXPECT_TRUE(n->wasGoodHit());
    const std::vector<double> saved = entryOf(parts->score.saveNotes()->get(parts->score.saveNotes()->length() - 1));
    EXPECT_EQ(saved, (std::vector<double>{10000, 0, double(lane), at - 10000}));
    EXPECT_EQ(parts->score.saveJudge().back(), game::ratingName(c.rating));
    EXPECT_EQ(lastCall(), "playerOneSing(" + rt::Value(lane).toString() + "," + rt::Value(at).toString() + ")");
    ASSERT_FALSE(parts->scene.texts().empty());
    EXPECT_EQ(parts->scene.texts().back(), rt::numberToString(at - 10000) + "ms");
    lane = (lane + 1) % 4;
  }
  EXPECT_EQ(game::songTallies().sicks, 2);
  EXPECT_EQ(game::songTallies().goods, 1);
  EXPECT_EQ(game::songTallies().bads, 1);
  EXPECT_EQ(game::songTallies().shits, 1);
}

TEST_F(PartsTest, AMissIsRecordedAndToldAtItsMomentAndANoteGoneByAtItsTime) {
  parts->judge.miss(2, nullptr, 1234.5);
  EXPECT_EQ(entryOf(parts->score.saveNotes()->get(0)), (std::vector<double>{1234.5, 0, 2, 166}));
  EXPECT_EQ(parts->score.saveJudge().back(), "miss");
  EXPECT_EQ(lastCall(), "playerOneMiss(2,1234.5)");
  EXPECT_DOUBLE_EQ(parts->score.health(), 1 - 0.04);

  rt::Ref<game::Note> gone = head(2000, 1);
  parts->judge.passedUnplayed(*gone, 2200);
  EXPECT_EQ(entryOf(parts->score.saveNotes()->get(1)), (std::vector<double>{2000, 0, 1, 166}));
  EXPECT_EQ(lastCall(), "playerOneMiss(1,2200)");
  EXPECT_DOUBLE_EQ(parts->score.health(), 1 - 0.04 - 0.075 - 0.04);
  EXPECT_EQ(game::songTallies().misses, 2);
}

TEST_F(PartsTest, APlayedBackHitTakesTheRunsJudgementAndExactOffset) {
  // An offset that the run's moment (time + offset) gives back only to the
  // last bits: the judgement and points are the recorded ones exactly.
  const double time = 98765.4321, offset = 12.345678901234;
  game::songSetup().loadRep = true;
  rt::Ref<game::Replay> run = replayOf("[[5000, 0, 0, 3]]", R"(["good", "great"])");
  rt::Ref<rt::Array> notes = run->replay()->get("songNotes").as<rt::Array>();
  notes->items.insert(notes->items.begin(),
                      rt::Value(rt::newArray({rt::Value(time), rt::Value(0), rt::Value(1), rt::Value(offset)})));
  parts->playback.read(run.get());
  rt::Ref<game::Note> n = head(time, 1);
  const std::optional<double> moment = parts->playback.hitAt(time, 1);
  ASSERT_TRUE(moment);
  parts->judge.hit(*n, *moment);
  EXPECT_EQ(n->rating(), "good");
  EXPECT_EQ(parts->score.accuracy(), game::QuillFunctions::wife3(offset, Conductor::timeScale) * 100);
  EXPECT_EQ(parts->score.saveNotes()->length(), 0);  // a replay played back records nothing
  EXPECT_EQ(lastCall(), "playerOneSing(1," + rt::Value(*moment).toString() + ")");

  // A judgement that is none of the five names counts as a miss: not hit.
  rt::Ref<game::Note> odd = head(5000, 0);
  EXPECT_FALSE(parts->playback.hitAt(5000, 0));
  parts->judge.hit(*odd, 5003);
  EXPECT_EQ(odd->rating(), "miss");
  EXPECT_FALSE(odd->wasGoodHit());
  EXPECT_EQ(game::songTallies().sicks + game::songTallies().goods, 1);
}

TEST_F(PartsTest, TheReplaysLookUpsTakeTheLaneFirstAndMissWhatIsMalformed) {
  parts->playback.read(replayOf(R"([[1000, 0, 0, 7], [1000, 0, 2, -9], [1500, 0, 1], "junk", [2000, 0, 3, null],
                            [2500, 0, 0, 4], [3000, 0, 1, 2], [500, 0, 1, 1]])",
                         R"(["sick", "bad", "good", "sick", "sick", "miss", "shit"])")
                    .get());
  struct Case {
    double time;
    int32_t lane;
    Rating judgement;
    double offset;
    std::optional<double> hitAt;
  };
  for (const Case& c : {
           Case{1000, 0, Rating::Sick, 7, 1007},          // the first of the time
           Case{1000, 2, Rating::Bad, -9, 991},           // its lane's own, though not the first
           Case{1000, 3, Rating::Sick, 7, std::nullopt},  // no entry of its lane: the first's, but no hit of it
           Case{1500, 1, Rating::Good, 0, 1500},          // three numbers: no offset
           Case{2000, 3, Rating::Miss, 0, std::nullopt},  // a null offset: malformed
           Case{2500, 0, Rating::Miss, 4, std::nullopt},  // judged a miss
           Case{3000, 1, Rating::Shit, 2, 3002},
           Case{500, 1, Rating::Miss, 1, std::nullopt},   // past the judgements: none
           Case{1234, 0, Rating::Miss, 0, std::nullopt},  // no entry of the time
       }) {
    SCOPED_TRACE(c.time);
    SCOPED_TRACE(c.lane);
    const game::ReplayPlayback::Recorded r = parts->playback.recorded(c.time, c.lane);
    EXPECT_EQ(r.judgement, c.judgement);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(parts->playback.hitAt(c.time, c.lane), c.hitAt);
  }
  // By time alone: the first entry of the time as the replay holds it.
  EXPECT_EQ(entryOf(parts->playback.findByTime(1000)), (std::vector<double>{1000, 0, 0, 7}));
  EXPECT_EQ(parts->playback.findByTimeIndex(1000), 0);
  EXPECT_EQ(parts->playback.findByTimeIndex(1500), 2);
  EXPECT_TRUE(parts->playback.findByTime(2000).isNull());
  EXPECT_EQ(parts->playback.findByTimeIndex(2000), -1);
  EXPECT_EQ(parts->playback.findByTimeIndex(500), 7);
}

TEST_F(PartsTest, TheScoreKeeperJudgesHeadsAndCountsMissesOnItsOwn) {
  setSetting("accuracyMod", rt::Value(0));
  struct Case {
    Rating rating;
    int32_t score;
    double health;  // from 1
    int32_t combo;  // from 3
  };
  for (const Case& c : {Case{Rating::Sick, 350, 1.1, 3}, Case{Rating::Good, 200, 1.04, 3},
                        Case{Rating::Bad, 0, 0.94, 3}, Case{Rating::Shit, -300, 0.8, 0},
                        Case{Rating::Miss, 350, 1, 3}}) {
    SCOPED_TRACE(game::ratingName(c.rating));
    game::ScoreKeeper keeper;
    keeper.construct();
    for (int32_t i = 0; i < 3; ++i) keeper.comboUp();
    keeper.judge(c.rating, 0);
    EXPECT_EQ(keeper.songScore(), c.score);
    EXPECT_DOUBLE_EQ(keeper.health(), c.health);
    EXPECT_EQ(keeper.combo(), c.combo);
    EXPECT_EQ(keeper.songScoreDef(), 350);  // the default window's score of an offset of 0
  }
  // Gains stop at a full bar; the cap comes with the frame.
  game::ScoreKeeper keeper;
  keeper.construct();
  keeper.setHealth(1.95);
  keeper.judge(Rating::Sick, 0);
  EXPECT_DOUBLE_EQ(keeper.health(), 2.05);
  keeper.judge(Rating::Sick, 0);
  EXPECT_DOUBLE_EQ(keeper.health(), 2.05);
  keeper.capHealth();
  EXPECT_EQ(keeper.health(), 2);
  // A miss while a replay plays back records nothing.
  game::songSetup().loadRep = true;
  keeper.comboUp();
  keeper.miss(100, 0);
  EXPECT_EQ(keeper.saveNotes()->length(), 0);
  EXPECT_EQ(keeper.combo(), 0);
}

class ClockAloneTest : public gametest::LoopTest {};

TEST_F(ClockAloneTest, TheClockCountsInAndGivesTheMusicsPositionOfAMoment) {
  platform::SoundMixer::attach(*app);
  gametest::useGeneratedSong(10, 1000);
  game::SongClock song;
  Conductor::changeBPM(120);
  Conductor::songPosition = -5000;
  song.awaitCountdown();
  EXPECT_FALSE(song.advance(0.1));
  EXPECT_EQ(Conductor::songPosition, -5000);  // no countdown yet
  song.countIn();
  EXPECT_EQ(Conductor::songPosition, -2500);  // five beats before the song
  int32_t frames = 1;
  while (!song.advance(0.1)) ++frames;
  EXPECT_EQ(frames, 25);  // the frame that reaches 0 starts the song
  // Before the music plays a moment is where the clock stands.
  EXPECT_EQ(song.positionAt(app->elapsedMs() + 30), Conductor::songPosition);

  song.loadVocals("Lanternfall", true);
  song.start("Lanternfall", nullptr);
  for (int32_t i = 0; i < 60; ++i) {
    backend->advance(FRAME_MS);
    platform::SoundMixer::poll();
    clock().advance(FRAME_MS);
  }
  // While it plays, a moment's position is the music's then (12 ms earlier
  // is 12 ms further back); a moment without a time, or one while paused,
  // is where the clock stands.
  const double now = app->elapsedMs();
  ASSERT_TRUE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  EXPECT_EQ(song.positionAt(now), gx::GxG::sound->music->timeAt(now));
  EXPECT_NEAR(song.positionAt(now) - song.positionAt(now - 12), 12, 0.5);
  EXPECT_EQ(song.positionAt(std::nan("")), Conductor::songPosition);
  song.setPaused(true);
  EXPECT_EQ(song.positionAt(now - 12), Conductor::songPosition);
  song.stop();
  EXPECT_FALSE(song.ending());
  song.beginEnding();
  EXPECT_TRUE(song.ending());
}

}  // namespace
