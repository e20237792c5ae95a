// Hits and misses: what one hit records and changes, sustain pieces, no
// note scored twice, the miss's costs, record, sound and pose, misses after
// death, the accuracy and the replay look-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/QuillFunctions.h"
#include "game/data/Replay.h"
#include "game/data/WallClock.h"
#include "tests/game/play/HitFixture.h"

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;
using game::PlayStateChangeables;

class HitsTest : public gametest::HitTest {
 protected:
  std::vector<double> entry(int32_t i) {
    std::vector<double> out;
    const rt::Array* e = play->saveNotes->get(i).as<rt::Array>();
    for (int32_t k = 0; e && k < e->length(); ++k) out.push_back(e->get(k).asNumber());
    return out;
  }
};

TEST_F(HitsTest, AHitRecordsItsEntryPoseAndArrowAndIsNeverScoredTwice) {
  game::setWallClockForTests([] { return 5000.0; });
  auto script = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = script;
  rt::Ref<Note> head = note(1000, 2);
  head->sustainLength = 300;
  Conductor::songPosition = 1012.5;
  play->goodNoteHit(head);
  EXPECT_TRUE(head->wasGoodHit);
  EXPECT_FALSE(head->exists);
  EXPECT_EQ(play->notes->length, 0);
  EXPECT_EQ(play->saveNotes->length(), 1);
  EXPECT_EQ(entry(0), (std::vector<double>{1000, 300, 2, 12.5}));
  EXPECT_EQ(play->saveJudge, (std::vector<std::string>{"sick"}));
  EXPECT_EQ(play->notesHitArray, (std::vector<double>{5000}));
  EXPECT_EQ(bf->calls, (std::vector<std::string>{"singUP!"}));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"playerOneSing(2,1012.5)"}));
  EXPECT_EQ(*PlayState::playerStrums->memberAt(2)->animation->get_curAnim()->name, "confirm");
  EXPECT_EQ(play->combo, 1);
  EXPECT_EQ(play->songScore, 350);
  EXPECT_EQ(play->totalPlayed, 1);

  play->goodNoteHit(head);  // already hit
  EXPECT_EQ(play->songScore, 350);
  EXPECT_EQ(play->combo, 1);
  EXPECT_EQ(play->saveNotes->length(), 1);
  EXPECT_EQ(play->totalPlayed, 1);
  PlayState::luaModchart = nullptr;
}

TEST_F(HitsTest, ASustainPieceAddsOnePointAndShowsNoPopUp) {
  rt::Ref<Note> head = note(900, 1, true, false);
  rt::Ref<Note> piece = note(1000, 1, true, true, head, true);
  Conductor::songPosition = 1000 + 1.4 * 166;  // later than every window
  play->goodNoteHit(piece);
  EXPECT_EQ(play->totalNotesHit, 1);
  EXPECT_EQ(play->combo, 0);
  EXPECT_EQ(play->songScore, 0);
  EXPECT_TRUE(play->notesHitArray.empty());
  EXPECT_EQ(play->length, 0);  // nothing shown
  EXPECT_EQ(entry(0)[1], -1);
  EXPECT_EQ(play->saveJudge, (std::vector<std::string>{"sick"}));
  EXPECT_DOUBLE_EQ(play->accuracy, 100);
}

TEST_F(HitsTest, AMissCostsHealthAndScoreRecordsItselfAndPlaysItsSoundAndPose) {
  PlayState::rep->replay->set("sf", rt::Value(5));
  auto script = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = script;
  newSounds({"missnote1", "missnote2", "missnote3"});
  Conductor::songPosition = 777;
  play->combo = 5;
  play->health = 1;
  rt::Ref<Note> missed = note(700, 3);
  // A seed whose two misses pick different sounds (a finished sound object
  // is reused for the next of the same key, which the probe cannot tell).
  int32_t seed = 1;
  for (;; ++seed) {
    gx::GxG::random->set_initialSeed(seed);
    const int32_t first = gx::GxG::random->int_(1, 3);
    gx::GxG::random->float_(0.1, 0.2);
    if (gx::GxG::random->int_(1, 3) != first) break;
  }
  gx::GxG::random->set_initialSeed(seed);
  const std::vector<std::string> keys{"missnote1", "missnote2", "missnote3"};
  std::vector<std::string> sounds;
  play->noteMiss(3, missed);
  for (const std::string& s : newSounds(keys)) sounds.push_back(s);
  play->noteMiss(0, nullptr);
  for (const std::string& s : newSounds(keys)) sounds.push_back(s);
  EXPECT_NEAR(play->health, 0.92, 1e-12);
  EXPECT_EQ(play->songScore, -20);
  EXPECT_EQ(play->combo, 0);
  EXPECT_EQ(PlayState::misses, 2);
  EXPECT_EQ(entry(0), (std::vector<double>{700, 0, 3, 83}));
  EXPECT_EQ(entry(1), (std::vector<double>{777, 0, 0, 83}));
  EXPECT_EQ(play->saveJudge, (std::vector<std::string>{"miss", "miss"}));
  EXPECT_TRUE(gf->calls.empty());  // a combo of 5 is not enough for "sad"
  EXPECT_EQ(bf->calls, (std::vector<std::string>{"singRIGHTmiss!", "singLEFTmiss!"}));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"playerOneMiss(3,777)", "playerOneMiss(0,777)"}));
  ASSERT_EQ(sounds.size(), 2u);
  for (const std::string& s : sounds) {
    const double volume = std::stod(s.substr(s.find('@') + 1));
    EXPECT_TRUE(volume >= 0.1 && volume <= 0.2) << s;
  }
  EXPECT_EQ(play->totalPlayed, 2);

  play->combo = 6;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(gf->calls, (std::vector<std::string>{"sad"}));

  setSetting("accuracyMod", rt::Value(1));
  play->totalNotesHit = 0;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(play->totalNotesHit, -1);
  EXPECT_EQ(play->accuracy, 0);  // clamped

  PlayState::loadRep = true;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(play->saveNotes->length(), 4);  // nothing recorded in playback
  PlayState::luaModchart = nullptr;
}

TEST_F(HitsTest, MissesAfterDeathChangeNothing) {
  bf->stunned = true;
  const double health = play->health;
  play->noteMiss(2, nullptr);
  EXPECT_EQ(play->health, health);
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(play->songScore, 0);
  EXPECT_EQ(play->saveNotes->length(), 0);
  EXPECT_TRUE(bf->calls.empty());
}

TEST_F(HitsTest, AccuracyIsHitPointsOverPlayedNotesAndNeverNegative) {
  play->totalNotesHit = 1.5;
  play->totalPlayed = 1;
  play->updateAccuracy();
  EXPECT_DOUBLE_EQ(play->accuracy, 75);
  EXPECT_EQ(play->accuracyDefault, 0);
  play->totalNotesHit = -3;
  play->updateAccuracy();
  EXPECT_EQ(play->accuracy, 0);
  EXPECT_EQ(play->totalPlayed, 3);
}

TEST_F(HitsTest, ReplayLookUpsGiveTheFirstEntryOfATime) {
  playBack(R"([[500, 0, 1, 3], [1000, 0, 0, 7], [1000, 0, 2, 9], "junk", [1500]])", R"(["sick","good","bad"])");
  const rt::Value first = play->findByTime(1000);
  ASSERT_TRUE(first.as<rt::Array>());
  EXPECT_EQ(first.as<rt::Array>()->get(3).asNumber(), 7);
  EXPECT_EQ(play->findByTimeIndex(1000), 1);
  EXPECT_TRUE(play->findByTime(1234).isNull());
  EXPECT_EQ(play->findByTimeIndex(1234), -1);
  EXPECT_TRUE(play->findByTime(1500).isNull());  // too short to be the game's
  PlayState::rep = nullptr;
  EXPECT_TRUE(play->findByTime(1000).isNull());
}

// A chord's notes share their time: each takes the judgement and offset of
// its own lane, so its score, accuracy and timing text are the run's.
TEST_F(HitsTest, APlayedBackChordGivesEachNoteItsOwnLanesEntry) {
  setSetting("accuracyMod", rt::Value(1));
  playBack(R"([[1000, 0, 0, 7], [1000, 0, 2, -120]])", R"(["sick","bad"])");
  rt::Ref<Note> left = note(1000, 0);
  rt::Ref<Note> up = note(1000, 2);
  Conductor::songPosition = 1000;  // the bot presses on the note
  play->goodNoteHit(up);
  EXPECT_EQ(up->rating, "bad");
  EXPECT_EQ(PlayState::bads, 1);
  EXPECT_EQ(play->currentTimingShown->text, "-120ms");
  const double afterUp = play->totalNotesHit;
  play->goodNoteHit(left);
  EXPECT_EQ(left->rating, "sick");
  EXPECT_EQ(PlayState::sicks, 1);
  EXPECT_EQ(play->currentTimingShown->text, "7ms");
  // The accuracy curve of the recorded offsets, not of the bot's press.
  EXPECT_DOUBLE_EQ(afterUp, game::QuillFunctions::wife3(120, Conductor::timeScale));
  EXPECT_DOUBLE_EQ(play->totalNotesHit - afterUp, game::QuillFunctions::wife3(-7, Conductor::timeScale));
  EXPECT_EQ(play->findByTimeIndex(1000), 0);  // by time alone: the first
}

TEST_F(HitsTest, TheCountAndCheckRoutinesAnswerByName) {
  note(1000, 0);
  EXPECT_EQ(play->getKeyPresses(nullptr), 2);  // one hittable note counts as two
  note(1010, 1);
  rt::Ref<Note> n = note(1020, 2);
  EXPECT_EQ(play->getKeyPresses(nullptr), 3);
  Conductor::songPosition = 1020;
  play->noteCheck({false, false, false, false}, n);
  EXPECT_FALSE(n->wasGoodHit);
  EXPECT_EQ(n->rating, "sick");
  play->noteCheck({false, false, true, false}, n);
  EXPECT_TRUE(n->wasGoodHit);
}

}  // namespace
