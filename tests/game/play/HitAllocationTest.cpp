// A song played through the game loop at 120 updates a second on the
// default stage, past its first hits: from then on a frame with a hit (its
// judgement, score line, replay entry and pop-ups) makes no heap allocation,
// in bot play and from the keys. The key events are made before counting,
// as the platform makes them, outside the game.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "game/data/Conductor.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/json/JsonReader.h"
#include "testing/AllocCounter.h"
#include "tests/game/play/LoopFixture.h"
#include "tests/game/play/PlayAccess.h"

namespace {

using game::Conductor;
using game::PlayState;
using gametest::HudIn;
using gametest::ScoreIn;

constexpr int32_t PLAYER_NOTES = 28;
constexpr double FIRST_NOTE = 2000, NOTE_SPACING = 250;
// Counting starts once the first hit's pop-ups have faded (two beats and the
// fade) and as many are on the screen as the chart keeps there; the score
// has four digits by then, so the score line keeps its length to the end.
constexpr double COUNT_FROM = FIRST_NOTE + 1500;
// The player notes at or after COUNT_FROM: each is a counted hit frame.
constexpr int32_t COUNTED_NOTES = PLAYER_NOTES - int32_t((COUNT_FROM - FIRST_NOTE) / NOTE_SPACING);

// 120 bpm: single player notes 250 ms apart, every seventh held for two
// pieces, and an opponent note between each pair.
rt::Ref<rt::Record> chartRecord() {
  std::ostringstream s;
  s << R"({"song": "Lanternfall", "bpm": 120, "speed": 1, "needsVoices": true, "player1": "bf", "player2": "dad",)"
    << R"( "stage": "stage", "validScore": false, "notes": [{"lengthInSteps": 16, "mustHitSection": true,)"
    << R"( "sectionNotes": [)";
  for (int32_t i = 0; i < PLAYER_NOTES; ++i) {
    const double t = FIRST_NOTE + NOTE_SPACING * i;
    s << (i ? "," : "") << "[" << t << "," << i % 4 << "," << (i % 7 == 3 ? 250 : 0) << "]";
    s << ",[" << t + NOTE_SPACING / 2 << "," << 4 + i % 4 << ",0]";
  }
  s << "]}]}";
  return rt::Ref<rt::Record>(platform::JsonReader::parse(s.str()).as<rt::Record>());
}

// What one counted frame did.
struct Counted {
  int32_t frame = 0;
  uint64_t allocations = 0;
  bool hit = false;
  bool newTextBitmap = false;  // the score line or the timing text changed its pixel size
};

class HitAllocationTest : public gametest::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // No presence client: the recording one keeps a copy of every call.
    game::DiscordClient::install(nullptr);
    setSetting("accuracyMod", rt::Value(0));
    setSetting("ghost", rt::Value(true));
    game::songSetup().setSong(chartRecord());
    game::songSetup().isStoryMode = false;
    for (int32_t lane = 0; lane < 4; ++lane)
      for (bool down : {true, false}) keyEvents[lane][down ? 1 : 0] = keyEvent(down, lane);
  }
  static const gx::GxGraphic* graphicOf(const gx::GxSprite* s) { return s ? s->graphic.get() : nullptr; }

  // Plays to the last player note and a beat more. With keys, a key goes
  // down at the first frame 1 to 9 ms after each player note (a "sick" of a
  // one-digit offset) and up the frame after it, or after its last piece.
  // Each frame from COUNT_FROM on is counted, the key events delivered
  // before it with it.
  std::vector<Counted> playCounting(PlayState& play, bool keys) {
    std::vector<int32_t> state(PLAYER_NOTES, 0);  // 0 waiting, 1 held, 2 done
    std::vector<Counted> counted;
    rt::Ref<gx::GxText> timing;  // the pool's one timing text, once a hit made it
    const double end = FIRST_NOTE + NOTE_SPACING * PLAYER_NOTES + 500;
    for (int32_t f = 0; f < 120 * 20 && Conductor::songPosition < end; ++f) {
      const bool counting = Conductor::songPosition >= COUNT_FROM;
      const int32_t before = ScoreIn::saveNotes(play)->length();
      const gx::GxGraphic* scoreBitmap = graphicOf(HudIn::scoreTxt(play).get());
      if (!timing) timing = HudIn::currentTimingShown(play);
      const gx::GxGraphic* timingBitmap = graphicOf(timing.get());
      const gxtest::AllocationScope scope;
      const double p = Conductor::songPosition;
      for (int32_t i = 0; keys && i < PLAYER_NOTES; ++i) {
        const double t = FIRST_NOTE + NOTE_SPACING * i;
        const double held = i % 7 == 3 ? 250 : 0;
        if (state[size_t(i)] == 0 && p >= t + 1 && p <= t + 9) {
          stage->dispatchEvent(keyEvents[i % 4][1]);
          state[size_t(i)] = 1;
        } else if (state[size_t(i)] == 1 && p > t + held) {
          stage->dispatchEvent(keyEvents[i % 4][0]);
          state[size_t(i)] = 2;
        }
      }
      tick();
      const uint64_t made = scope.count();
      if (!counting) continue;
      const bool resized =
          graphicOf(HudIn::scoreTxt(play).get()) != scoreBitmap || (timing && graphicOf(timing.get()) != timingBitmap);
      counted.push_back({f, made, ScoreIn::saveNotes(play)->length() > before, resized});
    }
    return counted;
  }

  rt::Ref<platform::KeyboardEvent> keyEvents[4][2];  // made before counting
};

// The frames of a counted play that made something, for the failure message.
std::string allocating(const std::vector<Counted>& frames) {
  std::string out;
  for (const Counted& c : frames)
    if (c.allocations > 0)
      out += " frame " + std::to_string(c.frame) + (c.hit ? " (hit)" : "") + ": " + std::to_string(c.allocations);
  return out;
}

int32_t hitsOf(const std::vector<Counted>& frames) {
  int32_t n = 0;
  for (const Counted& c : frames) n += c.hit ? 1 : 0;
  return n;
}

TEST_F(HitAllocationTest, BotPlayHitFramesAfterTheFirstHitsMakeNothing) {
  setSetting("botplay", rt::Value(true));
  rt::Ref<PlayState> play = start();
  const std::vector<Counted> frames = playCounting(*play, false);
  EXPECT_GE(hitsOf(frames), COUNTED_NOTES);
  for (const Counted& c : frames) EXPECT_FALSE(c.newTextBitmap) << c.frame;  // "0ms" and an empty line throughout
  EXPECT_EQ(allocating(frames), "");
  EXPECT_EQ(game::songTallies().misses, 0);
}

TEST_F(HitAllocationTest, KeyHitFramesMakeNothing) {
  setSetting("botplay", rt::Value(false));
  rt::Ref<PlayState> play = start();
  const std::vector<Counted> frames = playCounting(*play, true);
  EXPECT_GE(hitsOf(frames), COUNTED_NOTES);
  // A text laid out at a new pixel size gets a bitmap of that size: here the
  // offsets have one digit and the score four, so none does.
  for (const Counted& c : frames) EXPECT_FALSE(c.newTextBitmap) << c.frame;
  EXPECT_EQ(allocating(frames), "");
  EXPECT_EQ(game::songTallies().misses, 0);
  EXPECT_EQ(game::songTallies().sicks, PLAYER_NOTES);
}

}  // namespace
