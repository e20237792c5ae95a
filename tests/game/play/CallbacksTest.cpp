// The key pass's small functions: the time order of notes, the press
// candidates, the bot-play test, the strum press animation and the timing
// text's fade.
#include <gtest/gtest.h>

#include "game/data/PlayStateChangeables.h"
#include "game/play/NoteCallbacks.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/NoteAccess.h"

namespace {

using game::Note;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::HudIn;
using gametest::PlayIn;
namespace cb = game::notecb;

// Calls the note callbacks directly with notes, strums and texts built by hand, so no chart has to
// play. What a callback decides is read from its return value, or from the note, sprite or HUD
// field it changes. Scroll direction and bot play are static switches, so a test that sets them
// puts them back at its end.
class CallbacksTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    bare();
  }
  // A player note forced into its hit window, with no need for the song position to bring it
  // there.
  rt::Ref<Note> hittable(double time, int32_t lane) {
    rt::Ref<Note> n = rt::New<Note>(time, lane, nullptr, false, true);
    n->setMustPress(true);
    gametest::NoteAccess::canBeHit(*n) = true;
    return n;
  }
};

TEST_F(CallbacksTest, TheTimeComparisonCutsTowardZero) {
  struct Case {
    double a, b;
    int32_t want;
  };
  // The difference is truncated, so notes less than a millisecond apart compare as equal: 100.7 -
  // 100 gives 0. The second case tells truncation from rounding down: 100 - 101.2 = -1.2 becomes
  // -1, not -2.
  for (const Case& c : {Case{100.7, 100, 0}, Case{100, 101.2, -1}, Case{102.9, 100, 2}, Case{100.4, 100, 0}}) {
    rt::Ref<Note> a = rt::New<Note>(c.a, 0, nullptr, false, true);
    rt::Ref<Note> b = rt::New<Note>(c.b, 0, nullptr, false, true);
    EXPECT_EQ(cb::compareByTime(a.get(), b.get()), c.want) << c.a << " " << c.b;
  }
}

TEST_F(CallbacksTest, EachLaneKeepsItsEarliestNoteWithItsDuplicates) {
  cb::PressCandidates pass;
  rt::Ref<Note> first = hittable(1000, 1), near = hittable(1007, 1), third = hittable(1003, 1);
  rt::Ref<Note> other = hittable(990, 2), late = hittable(1000, 3);
  // This note is still marked hittable, so tooLate alone must keep it out of both lists.
  gametest::NoteAccess::tooLate(*late) = true;
  for (const auto& n : {first, near, third, other, late}) pass.visit(*n);
  ASSERT_EQ(pass.candidates().size(), 2u);
  EXPECT_EQ(pass.candidates()[0].get(), first.get());
  // Lanes are judged separately: the note at 990 in lane 2 is earlier than the one in lane 1 but
  // does not displace it.
  EXPECT_EQ(pass.candidates()[1].get(), other.get());
  ASSERT_EQ(pass.duplicates().size(), 1u);
  EXPECT_EQ(pass.duplicates()[0].get(), near.get());

  pass.clear();
  rt::Ref<Note> later = hittable(1025, 0), earlier = hittable(1000, 0);
  // The later note is visited first, so the earlier one has to replace it. At 25 ms apart the
  // replaced note is dropped, not kept as a duplicate.
  pass.visit(*later);
  pass.visit(*earlier);
  ASSERT_EQ(pass.candidates().size(), 1u);
  EXPECT_EQ(pass.candidates()[0].get(), earlier.get());
  EXPECT_TRUE(pass.duplicates().empty());
}

TEST_F(CallbacksTest, BotPlayHitsOnlyNotesStrictlyPastTheLine) {
  PlayStateChangeables::botPlay = true;
  PlayStateChangeables::useDownscroll = false;
  rt::Ref<Note> n = hittable(1000, 0);
  // With upscroll a note passes the line by going below y 50, so 50 itself is still refused and 49
  // is accepted. Downscroll mirrors this: 49 is refused and 51 accepted.
  for (double y : {51.0, 50.0}) {
    n->set_y(y);
    EXPECT_FALSE(cb::botPlayWants(*n, 50)) << y;
  }
  n->set_y(49);
  EXPECT_TRUE(cb::botPlayWants(*n, 50));
  PlayStateChangeables::useDownscroll = true;
  EXPECT_FALSE(cb::botPlayWants(*n, 50));
  n->set_y(51);
  EXPECT_TRUE(cb::botPlayWants(*n, 50));
  // The position still qualifies here, so the refusal comes from the note belonging to the
  // opponent.
  n->setMustPress(false);
  EXPECT_FALSE(cb::botPlayWants(*n, 50));
  PlayStateChangeables::botPlay = false;
  PlayStateChangeables::useDownscroll = false;
}

TEST_F(CallbacksTest, ABotPlayHitInAReplayNeedsTheReplaysNote) {
  rt::Ref<Note> n = hittable(1000, 0);
  n->setSustainLength(250);
  // The replay holds a note at 1500 and the chart note is at 1000, so the hit must leave both the
  // hold timer and the note alone. The second replay has one at 1000, and the timer then takes the
  // sustain length, 250.
  playBack(*state, "[[1500, 0, 0, 0]]", R"(["sick"])");
  bf->setHoldTimer(0);
  auto botHit = [&] { cb::botPlayHit(PlayIn::judge(*state), PlayIn::playback(*state), *n, 1000); };
  traced(botHit);
  EXPECT_EQ(bf->holdTimer(), 0);
  EXPECT_FALSE(n->wasGoodHit());
  playBack(*state, "[[1000, 250, 0, 0]]", R"(["sick"])");
  traced(botHit);
  EXPECT_EQ(bf->holdTimer(), 250);
  EXPECT_TRUE(n->wasGoodHit());
}

TEST_F(CallbacksTest, AStrumShowsItsPressAndGlowsOffPixelStages) {
  makeStrums();
  gx::GxSprite& strum = *game::NoteLanes::playerStrums->memberAt(0);
  game::songSetup().curStage = "stage";
  cb::strumPressAnim(strum, true, true);
  EXPECT_EQ(*strum.animation->get_name(), "pressed");
  cb::strumPressAnim(strum, false, false);
  EXPECT_EQ(*strum.animation->get_name(), "static");
  // A confirm that is already playing must survive a held press; otherwise the hit glow would be
  // replaced by "pressed".
  strum.animation->play("confirm");
  cb::strumPressAnim(strum, true, true);
  EXPECT_EQ(*strum.animation->get_name(), "confirm");
  EXPECT_EQ(strum.offset->x, -13);
  game::songSetup().curStage = "schoolEvil";
  cb::strumPressAnim(strum, true, true);
  // The same strum had -13 just before, so 0 shows that the offset is worked out again on a pixel
  // stage.
  EXPECT_EQ(strum.offset->x, 0);
}

TEST_F(CallbacksTest, TheTimingTextSurvivesNineteenFadeUpdatesAndGoesAtTwenty) {
  for (int32_t updates : {19, 20}) {
    HudIn::timeShown(*state) = 0;
    HudIn::currentTimingShown(*state) = rt::New<gx::GxText>(0, 0, 0, "12ms");
    // The text is a member of the state, as in play, so the completion has something to take away.
    state->add(HudIn::currentTimingShown(*state));
    rt::Ref<gx::GxSprite> text = rt::New<gx::GxSprite>(), combo = rt::New<gx::GxSprite>(),
                          rating = rt::New<gx::GxSprite>();
    for (int32_t i = 0; i < updates; ++i) cb::ratingFadeUpdate(PlayIn::hud(*state));
    // Read before the completion, which may clear the reference. Each update takes 0.02 off: 0.62
    // after 19 updates, 0.60 after 20.
    EXPECT_NEAR(HudIn::currentTimingShown(*state)->alpha, 1 - 0.02 * updates, 1e-9);
    cb::ratingFadeComplete(PlayIn::hud(*state), text, combo, rating);
    EXPECT_FALSE(text->exists);
    EXPECT_FALSE(combo->exists);
    EXPECT_FALSE(rating->exists);
    // The three sprites go in both cases, but the timing text is released only once the count has
    // reached twenty.
    EXPECT_EQ(bool(HudIn::currentTimingShown(*state)), updates < 20) << updates;
  }
}

}  // namespace
