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
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "tests/game/play/HitFixture.h"
#include "tests/game/play/PlayAccess.h"

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::HudIn;
using gametest::LanesIn;
using gametest::ScoreIn;

// Calls goodNoteHit, noteMiss, updateAccuracy and the replay look-ups directly, with no key events
// and no frames, then compares the tallies, the saved rows and the calls that the characters and
// the script received. Outside playback a hit's offset is Conductor::songPosition minus the note's
// time, so a test sets the position before it acts. Totals build up from call to call within a
// test, which makes the order of the calls part of the expected numbers.
class HitsTest : public gametest::HitTest {
 protected:
  // Row i of the saved notes as plain numbers: time, sustain length, lane, offset. A row that is
  // not an array gives an empty vector, because the loop tests the pointer before using it.
  std::vector<double> entry(int32_t i) {
    std::vector<double> out;
    const rt::Array* e = ScoreIn::saveNotes(*play)->get(i).as<rt::Array>();
    for (int32_t k = 0; e && k < e->length(); ++k) out.push_back(e->get(k).asNumber());
    return out;
  }
};

TEST_F(HitsTest, AHitRecordsItsEntryPoseAndArrowAndIsNeverScoredTwice) {
  game::setWallClockForTests([] { return 5000.0; });
  auto script = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = script;
  rt::Ref<Note> head = note(1000, 2);
  head->setSustainLength(300);
  // 12.5 ms past the note's time of 1000: this difference is the row's last number, and small
  // enough for "sick".
  Conductor::songPosition = 1012.5;
  play->goodNoteHit(head);
  EXPECT_TRUE(head->wasGoodHit());
  EXPECT_FALSE(head->exists);
  EXPECT_EQ(LanesIn::notes(*play)->length, 0);
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 1);
  EXPECT_EQ(entry(0), (std::vector<double>{1000, 300, 2, 12.5}));
  EXPECT_EQ(ScoreIn::saveJudge(*play), (std::vector<std::string>{"sick"}));
  EXPECT_EQ(ScoreIn::notesHitArray(*play), (std::vector<double>{5000}));
  EXPECT_EQ(bf->calls, (std::vector<std::string>{"singUP!"}));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"playerOneSing(2,1012.5)"}));
  EXPECT_EQ(*game::NoteLanes::playerStrums->memberAt(2)->animation->get_curAnim()->name, "confirm");
  EXPECT_EQ(ScoreIn::combo(*play), 1);
  EXPECT_EQ(ScoreIn::songScore(*play), 350);
  EXPECT_EQ(ScoreIn::totalPlayed(*play), 1);

  play->goodNoteHit(head);  // already hit
  EXPECT_EQ(ScoreIn::songScore(*play), 350);
  EXPECT_EQ(ScoreIn::combo(*play), 1);
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 1);
  EXPECT_EQ(ScoreIn::totalPlayed(*play), 1);
  PlayState::luaModchart = nullptr;
}

TEST_F(HitsTest, ASustainPieceAddsOnePointAndShowsNoPopUp) {
  rt::Ref<Note> head = note(900, 1, true, false);
  rt::Ref<Note> piece = note(1000, 1, true, true, head, true);
  // 1000 + 232.4 = 1232.4. The piece is still recorded as "sick" below, so lateness plays no part
  // in how it is judged.
  Conductor::songPosition = 1000 + 1.4 * 166;  // later than every window
  play->goodNoteHit(piece);
  EXPECT_EQ(ScoreIn::totalNotesHit(*play), 1);
  EXPECT_EQ(ScoreIn::combo(*play), 0);
  EXPECT_EQ(ScoreIn::songScore(*play), 0);
  EXPECT_TRUE(ScoreIn::notesHitArray(*play).empty());
  EXPECT_EQ(play->length, 0);  // nothing shown
  // A sustain piece is marked by a length of -1 in its row, where a head carries its real length.
  EXPECT_EQ(entry(0)[1], -1);
  EXPECT_EQ(ScoreIn::saveJudge(*play), (std::vector<std::string>{"sick"}));
  EXPECT_DOUBLE_EQ(ScoreIn::accuracy(*play), 100);
}

TEST_F(HitsTest, AMissCostsHealthAndScoreRecordsItselfAndPlaysItsSoundAndPose) {
  // 5 frames at 60 a second last 83.3 ms; the miss rows below hold 83, the same span without its
  // fraction.
  game::songSetup().rep->replay()->set("sf", rt::Value(5));
  auto script = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = script;
  newSounds({"missnote1", "missnote2", "missnote3"});
  Conductor::songPosition = 777;
  ScoreIn::combo(*play) = 5;
  ScoreIn::health(*play) = 1;
  rt::Ref<Note> missed = note(700, 3);
  // A seed whose two misses pick different sounds (a finished sound object
  // is reused for the next of the same key, which the probe cannot tell).
  int32_t seed = 1;
  for (;; ++seed) {
    // A trial run of the draws two misses make, in the same order: sound number, volume, sound
    // number. If noteMiss drew in another order, the seed found here would no longer promise two
    // different sounds.
    gx::GxG::random->set_initialSeed(seed);
    const int32_t first = gx::GxG::random->int_(1, 3);
    gx::GxG::random->float_(0.1, 0.2);
    if (gx::GxG::random->int_(1, 3) != first) break;
  }
  // The trial used up draws, so the generator goes back to the start of the chosen seed.
  gx::GxG::random->set_initialSeed(seed);
  const std::vector<std::string> keys{"missnote1", "missnote2", "missnote3"};
  std::vector<std::string> sounds;
  play->noteMiss(3, missed);
  for (const std::string& s : newSounds(keys)) sounds.push_back(s);
  // With no note the row takes the song position as its time, hence 777, and the lane passed in.
  play->noteMiss(0, nullptr);
  for (const std::string& s : newSounds(keys)) sounds.push_back(s);
  // Two misses cost 0.04 health and 10 points each: 1 - 0.08 = 0.92 and 0 - 20 = -20.
  EXPECT_NEAR(ScoreIn::health(*play), 0.92, 1e-12);
  EXPECT_EQ(ScoreIn::songScore(*play), -20);
  EXPECT_EQ(ScoreIn::combo(*play), 0);
  EXPECT_EQ(game::songTallies().misses, 2);
  EXPECT_EQ(entry(0), (std::vector<double>{700, 0, 3, 83}));
  EXPECT_EQ(entry(1), (std::vector<double>{777, 0, 0, 83}));
  EXPECT_EQ(ScoreIn::saveJudge(*play), (std::vector<std::string>{"miss", "miss"}));
  EXPECT_TRUE(gf->calls.empty());  // a combo of 5 is not enough for "sad"
  EXPECT_EQ(bf->calls, (std::vector<std::string>{"singRIGHTmiss!", "singLEFTmiss!"}));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"playerOneMiss(3,777)", "playerOneMiss(0,777)"}));
  ASSERT_EQ(sounds.size(), 2u);
  for (const std::string& s : sounds) {
    const double volume = std::stod(s.substr(s.find('@') + 1));
    EXPECT_TRUE(volume >= 0.1 && volume <= 0.2) << s;
  }
  EXPECT_EQ(ScoreIn::totalPlayed(*play), 2);

  // One above the 5 that brought no pose: "sad" needs a combo over 5 at the moment of the miss.
  ScoreIn::combo(*play) = 6;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(gf->calls, (std::vector<std::string>{"sad"}));

  setSetting("accuracyMod", rt::Value(1));
  // Zeroed so the next miss shows its own cost: in this mode a whole point, taking the total to
  // -1.
  ScoreIn::totalNotesHit(*play) = 0;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(ScoreIn::totalNotesHit(*play), -1);
  EXPECT_EQ(ScoreIn::accuracy(*play), 0);  // clamped

  game::songSetup().loadRep = true;
  play->noteMiss(1, nullptr);
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 4);  // nothing recorded in playback
  PlayState::luaModchart = nullptr;
}

TEST_F(HitsTest, MissesAfterDeathChangeNothing) {
  bf->setStunned(true);
  const double health = ScoreIn::health(*play);
  play->noteMiss(2, nullptr);
  EXPECT_EQ(ScoreIn::health(*play), health);
  EXPECT_EQ(game::songTallies().misses, 0);
  EXPECT_EQ(ScoreIn::songScore(*play), 0);
  EXPECT_EQ(ScoreIn::saveNotes(*play)->length(), 0);
  EXPECT_TRUE(bf->calls.empty());
}

TEST_F(HitsTest, AccuracyIsHitPointsOverPlayedNotesAndNeverNegative) {
  ScoreIn::totalNotesHit(*play) = 1.5;
  ScoreIn::totalPlayed(*play) = 1;
  // Each call counts one more played note before dividing: 1.5 over 2 gives 75, not 150.
  play->updateAccuracy();
  EXPECT_DOUBLE_EQ(ScoreIn::accuracy(*play), 75);
  EXPECT_EQ(ScoreIn::accuracyDefault(*play), 0);
  ScoreIn::totalNotesHit(*play) = -3;
  // The third note: -3 over 3 would be -100, which is held at 0.
  play->updateAccuracy();
  EXPECT_EQ(ScoreIn::accuracy(*play), 0);
  EXPECT_EQ(ScoreIn::totalPlayed(*play), 3);
}

TEST_F(HitsTest, ReplayLookUpsGiveTheFirstEntryOfATime) {
  // Rows 1 and 2 share a time, row 3 is no array and row 4 has only a time. The look-ups must pass
  // over the last two without failing.
  playBack(R"([[500, 0, 1, 3], [1000, 0, 0, 7], [1000, 0, 2, 9], "junk", [1500]])", R"(["sick","good","bad"])");
  const rt::Value first = play->findByTime(1000);
  ASSERT_TRUE(first.as<rt::Array>());
  EXPECT_EQ(first.as<rt::Array>()->get(3).asNumber(), 7);
  // The index counts rows of the replay, and judgements are matched by the same index, so it must
  // name the row findByTime returned.
  EXPECT_EQ(play->findByTimeIndex(1000), 1);
  EXPECT_TRUE(play->findByTime(1234).isNull());
  EXPECT_EQ(play->findByTimeIndex(1234), -1);
  EXPECT_TRUE(play->findByTime(1500).isNull());  // too short to be the game's
  // Read once when the play starts: a replay let go later is still answered.
  game::songSetup().rep = nullptr;
  EXPECT_EQ(play->findByTimeIndex(1000), 1);
  // Reading a null replay empties what was kept, so both look-ups fall back to null and -1.
  gametest::PlayIn::playback(*play).read(nullptr);
  EXPECT_TRUE(play->findByTime(1000).isNull());
  EXPECT_EQ(play->findByTimeIndex(1000), -1);
}

// A chord's notes share their time: each takes the judgement and offset of
// its own lane, so its score, accuracy and timing text are the run's.
TEST_F(HitsTest, APlayedBackChordGivesEachNoteItsOwnLanesEntry) {
  setSetting("accuracyMod", rt::Value(1));
  playBack(R"([[1000, 0, 0, 7], [1000, 0, 2, -120]])", R"(["sick","bad"])");
  rt::Ref<Note> left = note(1000, 0);
  rt::Ref<Note> up = note(1000, 2);
  Conductor::songPosition = 1000;  // the bot presses on the note
  // Hitting lane 2 first tells the look-ups apart: by time alone this note would get row 0, "sick"
  // and 7 ms.
  play->goodNoteHit(up);
  EXPECT_EQ(up->rating(), "bad");
  EXPECT_EQ(game::songTallies().bads, 1);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "-120ms");
  const double afterUp = ScoreIn::totalNotesHit(*play);
  play->goodNoteHit(left);
  EXPECT_EQ(left->rating(), "sick");
  EXPECT_EQ(game::songTallies().sicks, 1);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "7ms");
  // The accuracy curve of the recorded offsets, not of the bot's press.
  EXPECT_DOUBLE_EQ(afterUp, game::QuillFunctions::wife3(120, Conductor::timeScale));
  EXPECT_DOUBLE_EQ(ScoreIn::totalNotesHit(*play) - afterUp, game::QuillFunctions::wife3(7, Conductor::timeScale));
  EXPECT_EQ(play->findByTimeIndex(1000), 0);  // by time alone: the first
}

TEST_F(HitsTest, TheCountAndCheckRoutinesAnswerByName) {
  note(1000, 0);
  EXPECT_EQ(play->getKeyPresses(nullptr), 2);  // one hittable note counts as two
  note(1010, 1);
  rt::Ref<Note> n = note(1020, 2);
  EXPECT_EQ(play->getKeyPresses(nullptr), 3);
  Conductor::songPosition = 1020;
  // The flag of lane 2 is off, so the note is rated but not hit: the rating does not depend on the
  // press.
  play->noteCheck({false, false, false, false}, n);
  EXPECT_FALSE(n->wasGoodHit());
  EXPECT_EQ(n->rating(), "sick");
  play->noteCheck({false, false, true, false}, n);
  EXPECT_TRUE(n->wasGoodHit());
}

}  // namespace
