// Judgement and the rating pop-up: the table of offsets and what each
// rating changes under both accuracy modes, the health cap, the combo
// digits, the timing text, bot play, the pixel and split stages, and the
// pop-ups' reuse once their fades end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/QuillFunctions.h"
#include "game/play/RatingPopUps.h"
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
using gametest::ScoreIn;

class JudgementTest : public gametest::HitTest {
 protected:
  // A head note at 10 s hit offset ms late (negative: early).
  rt::Ref<Note> hitAt(double offset, int32_t lane = 0) {
    rt::Ref<Note> n = note(10000, lane);
    Conductor::songPosition = 10000 + offset;
    play->goodNoteHit(n);
    return n;
  }
};

TEST_F(JudgementTest, EachOffsetGivesItsRatingScoreHealthCounterAndPoints) {
  struct Case {
    double offset;
    const char* rating;
    int32_t score;
    double health;
    double plainPoints;
  };
  const Case cases[] = {{-160, "shit", -300, -0.2, -1}, {-100, "bad", 0, -0.06, 0.5}, {-50, "good", 200, 0.04, 0.75},
                        {-10, "sick", 350, 0.1, 1},     {0, "sick", 350, 0.1, 1},     {30, "sick", 350, 0.1, 1},
                        {80, "good", 200, 0.04, 0.75},  {120, "bad", 0, -0.06, 0.5},  {150, "shit", -300, -0.2, -1}};
  Conductor::applySafeFrames(10);
  for (int32_t mode = 0; mode < 2; ++mode) {
    setSetting("accuracyMod", rt::Value(mode));
    for (const Case& c : cases) {
      plain();
      game::SongTallies& tallies = game::songTallies();
      tallies.sicks = tallies.goods = tallies.bads = tallies.shits = tallies.misses = 0;
      ScoreIn::combo(*play) = 3;
      ScoreIn::ss(*play) = true;
      rt::Ref<Note> n = hitAt(c.offset);
      const std::string rating = c.rating;
      EXPECT_EQ(n->rating(), rating) << c.offset;
      EXPECT_EQ(ScoreIn::songScore(*play), c.score) << c.offset;
      EXPECT_NEAR(ScoreIn::health(*play), 1 + c.health, 1e-12) << c.offset;
      EXPECT_EQ(tallies.sicks, rating == "sick" ? 1 : 0);
      EXPECT_EQ(tallies.goods, rating == "good" ? 1 : 0);
      EXPECT_EQ(tallies.bads, rating == "bad" ? 1 : 0);
      EXPECT_EQ(tallies.shits, rating == "shit" ? 1 : 0);
      EXPECT_EQ(tallies.misses, rating == "shit" ? 1 : 0);  // a "shit" counts as a miss
      EXPECT_EQ(ScoreIn::ss(*play), rating == "sick") << c.offset;
      // The combo after the hit: a "shit" zeroed it first.
      EXPECT_EQ(ScoreIn::combo(*play), rating == "shit" ? 1 : 4);
      const double points = mode == 0 ? c.plainPoints : game::QuillFunctions::wife3(std::fabs(c.offset), 1);
      EXPECT_NEAR(ScoreIn::totalNotesHit(*play), points, 1e-12) << c.offset << " mode " << mode;
      EXPECT_EQ(ScoreIn::saveJudge(*play), (std::vector<std::string>{rating}));
    }
  }
  // Another mode adds no points at all.
  setSetting("accuracyMod", rt::Value(2));
  plain();
  hitAt(0);
  EXPECT_EQ(ScoreIn::totalNotesHit(*play), 0);
  EXPECT_EQ(ScoreIn::songScore(*play), 350);
}

// The finer accuracy mode through the judge: a press as early as another is
// late gets the same rating and points, full points within 5 ms, and fewer
// the further it lies from the note on either side (down to the curve's
// negative points near the window's edge).
TEST_F(JudgementTest, CurvePointsAreSymmetricAndFallWithTheDistanceFromTheNote) {
  struct Case {
    double distance;
    const char* rating;
    double points;  // the curve's, worked out by hand
    double tolerance;
  };
  const Case cases[] = {{0, "sick", 1, 0},          {5, "sick", 1, 0},
                        {30, "sick", 0.9708, 1e-4}, {65, "good", 0, 1e-6},
                        {100, "bad", 35 * -5.5 / 115, 1e-12}, {160, "shit", 95 * -5.5 / 115, 1e-12}};
  Conductor::applySafeFrames(10);
  setSetting("accuracyMod", rt::Value(1));
  double previous = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    double points[2] = {};
    for (int side = 0; side < 2; ++side) {
      const double offset = side == 0 ? -c.distance : c.distance;
      plain();
      rt::Ref<Note> n = hitAt(offset);
      EXPECT_EQ(n->rating(), c.rating) << offset;
      points[side] = ScoreIn::totalNotesHit(*play);
      EXPECT_NEAR(points[side], c.points, c.tolerance) << offset;
      // One head judged: the accuracy is its points, never below 0.
      EXPECT_DOUBLE_EQ(ScoreIn::accuracy(*play), std::max(0.0, points[side] * 100)) << offset;
    }
    EXPECT_EQ(points[0], points[1]) << "early and late alike";
    if (c.distance <= 5) {
      EXPECT_EQ(points[1], 1);
    } else {
      EXPECT_LT(points[1], previous) << "further from the note, fewer points";
    }
    previous = points[1];
  }
}

TEST_F(JudgementTest, GainsStopAtFullHealthWhichTheNextFrameCaps) {
  ScoreIn::health(*play) = 1.97;
  hitAt(0);
  EXPECT_NEAR(ScoreIn::health(*play), 2.07, 1e-12);
  gx::GxG::elapsed = 1.0 / 120;
  play->update(gx::GxG::elapsed);
  EXPECT_EQ(ScoreIn::health(*play), 2);
  hitAt(0);
  hitAt(-60);  // "good"
  EXPECT_EQ(ScoreIn::health(*play), 2);
  hitAt(100);  // losses always apply
  EXPECT_NEAR(ScoreIn::health(*play), 1.94, 1e-12);
}

TEST_F(JudgementTest, TheComboDigitsShowTheComboBeforeTheHitPaddedToThree) {
  struct Case {
    int32_t combo;
    double offset;
    std::vector<int32_t> digits;
    int32_t highest;
  };
  for (const Case& c : {Case{0, 0, {0, 0, 0}, 0}, Case{42, 0, {0, 4, 2}, 42}, Case{1234, 0, {1, 2, 3, 4}, 1234},
                        Case{42, 150, {0, 0, 0}, 0}}) {
    plain();
    game::songTallies().highestCombo = 0;
    ScoreIn::combo(*play) = c.combo;
    hitAt(c.offset);
    const std::string rating = c.offset == 0 ? "sick" : "shit";
    ASSERT_EQ(shown(rating).size(), 1u);
    const gx::GxSprite& r = *shown(rating)[0];
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < play->length; ++i) {
      auto* s = dynamic_cast<gx::GxSprite*>(play->memberAt(i));
      for (int32_t d = 0; d < 10 && s; ++d) {
        if (shown("num" + std::to_string(d)).empty()) continue;
        for (gx::GxSprite* digit : shown("num" + std::to_string(d)))
          if (digit == s) {
            const int32_t k = int32_t(seen.size());
            EXPECT_DOUBLE_EQ(s->x, r.x + 43 * k - 50) << c.combo << " digit " << k;
            EXPECT_DOUBLE_EQ(s->y, r.y + 100);
            seen.push_back(d);
          }
      }
    }
    EXPECT_EQ(seen, c.digits) << c.combo;
    EXPECT_EQ(game::songTallies().highestCombo, c.highest) << c.combo;
  }
}

TEST_F(JudgementTest, TheTimingTextShowsTheOffsetInTheRatingsColourAndOnlyOneAtATime) {
  hitAt(3.1416);
  ASSERT_TRUE(HudIn::currentTimingShown(*play));
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "3.142ms");
  EXPECT_EQ(uint32_t(int32_t(HudIn::currentTimingShown(*play)->color)), 0xFF00FFFFu);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->borderStyle, gx::GxTextBorderStyle::OUTLINE);
  EXPECT_EQ(uint32_t(int32_t(HudIn::currentTimingShown(*play)->borderColor)), 0xFF000000u);
  hitAt(-60, 1);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "-60ms");
  EXPECT_EQ(uint32_t(int32_t(HudIn::currentTimingShown(*play)->color)), 0xFF008000u);
  hitAt(100, 2);
  EXPECT_EQ(uint32_t(int32_t(HudIn::currentTimingShown(*play)->color)), 0xFFFF0000u);
  EXPECT_EQ(texts().size(), 1u);
  // The rating sprite starts 0.55 of the width across, or where the player put it.
  EXPECT_DOUBLE_EQ(shown("bad")[0]->x, 1280 * 0.55 - 125 + 0);
  setSetting("changedHit", rt::Value(true));
  setSetting("changedHitX", rt::Value(300));
  setSetting("changedHitY", rt::Value(200));
  hitAt(0, 3);
  EXPECT_EQ(shown("sick").back()->x, 300);
  EXPECT_EQ(shown("sick").back()->y, 200);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->y, 300);
}

TEST_F(JudgementTest, BotPlayShowsOnlyTheDigitsAndPlaybackShowsAll) {
  setSetting("botplay", rt::Value(true));
  PlayStateChangeables::botPlay = true;
  hitAt(40);
  EXPECT_TRUE(shown("sick").empty());
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(shown("num0").size(), 3u);
  ASSERT_TRUE(HudIn::currentTimingShown(*play));
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "0ms");

  plain();
  playBack("[[10000, 0, 0, 20]]", R"(["good"])");
  hitAt(0);
  EXPECT_EQ(shown("good").size(), 1u);
  EXPECT_EQ(texts().size(), 1u);
  EXPECT_EQ(HudIn::currentTimingShown(*play)->text, "20ms");
}

TEST_F(JudgementTest, PixelStagesTakeThePixelImagesAndTheSplitStageShrinksTheDigits) {
  game::songSetup().curStage = "school";
  game::Paths::setCurrentLevel("week6");
  hitAt(0);
  ASSERT_EQ(shown("weeb/pixelUI/sick-pixel").size(), 1u);
  const gx::GxSprite& r = *shown("weeb/pixelUI/sick-pixel")[0];
  EXPECT_FALSE(r.antialiasing);
  EXPECT_DOUBLE_EQ(r.scale->x, std::trunc(r.frameWidth * 6 * 0.7) / r.frameWidth);
  EXPECT_EQ(shown("weeb/pixelUI/num0-pixel").size(), 3u);

  plain();
  game::songSetup().curStage = "split";
  hitAt(0);
  EXPECT_EQ(shown("sick")[0]->scale->x, 0.3);
  for (gx::GxSprite* d : shown("num0")) EXPECT_EQ(d->scale->y, 0.3);
}

TEST_F(JudgementTest, PopUpsLeaveAfterTheirFadesAndAreReused) {
  Conductor::changeBPM(120);  // a beat is 0.5 s
  hitAt(0);
  const int32_t members = play->length;
  const gx::GxSprite* rating = shown("sick")[0];
  // One beat and the fade: the rating goes; the digits stay another beat.
  for (int32_t i = 0; i < 90; ++i) frame(1000.0 / 120);
  EXPECT_TRUE(shown("sick").empty());
  EXPECT_EQ(shown("num0").size(), 3u);
  // The timing text faded through the rating's 24 fade updates, so it went too.
  EXPECT_FALSE(HudIn::currentTimingShown(*play));
  EXPECT_TRUE(texts().empty());
  for (int32_t i = 0; i < 60; ++i) frame(1000.0 / 120);
  EXPECT_TRUE(shown("num0").empty());
  hitAt(0);
  EXPECT_EQ(shown("sick")[0], rating);  // the same sprite again
  EXPECT_EQ(play->length, members);     // in the slots the last pop-up left
}

TEST_F(JudgementTest, AFreeDigitOfAnotherImageShowsTheNewOneAsAFreshSpriteWould) {
  Conductor::changeBPM(120);
  ScoreIn::combo(*play) = 10;  // "010": two zeros and a one
  hitAt(0);
  std::vector<gx::GxSprite*> zeros = shown("num0");
  ASSERT_EQ(zeros.size(), 2u);
  const gx::GxSprite& fresh = *shown("num1")[0];
  const double freshSize[] = {double(fresh.frameWidth), double(fresh.frameHeight), fresh.width, fresh.height,
                              fresh.offset->x, fresh.origin->x, fresh.scale->x};
  for (int32_t i = 0; i < 150; ++i) frame(1000.0 / 120);  // every pop-up faded and back in the pool
  ASSERT_TRUE(shown("num1").empty());

  // "111": the free one, then a free zero (never the last of its image), then a new sprite.
  ScoreIn::combo(*play) = 111;
  hitAt(0);
  const std::vector<gx::GxSprite*> ones = shown("num1");
  ASSERT_EQ(ones.size(), 3u);
  EXPECT_TRUE(std::find(zeros.begin(), zeros.end(), ones[1]) != zeros.end() ||
              std::find(zeros.begin(), zeros.end(), ones[0]) != zeros.end() ||
              std::find(zeros.begin(), zeros.end(), ones[2]) != zeros.end());
  for (gx::GxSprite* one : ones) {
    EXPECT_EQ(one->graphic, fresh.graphic);
    const double size[] = {double(one->frameWidth), double(one->frameHeight), one->width, one->height,
                           one->offset->x, one->origin->x, one->scale->x};
    EXPECT_TRUE(std::equal(std::begin(size), std::end(size), std::begin(freshSize)));
    EXPECT_EQ(one->alpha, 1);
    EXPECT_TRUE(one->alive);
  }
  // And back: "000" takes the zero kept back and two of the ones, no new sprite.
  for (int32_t i = 0; i < 150; ++i) frame(1000.0 / 120);
  ScoreIn::combo(*play) = 0;
  hitAt(0);
  const std::vector<gx::GxSprite*> again = shown("num0");
  ASSERT_EQ(again.size(), 3u);
  for (gx::GxSprite* zero : again)
    EXPECT_TRUE(std::find(zeros.begin(), zeros.end(), zero) != zeros.end() ||
                std::find(ones.begin(), ones.end(), zero) != ones.end());
}

}  // namespace
