/*
 * Builds a repeatable recorded run from a seed. makeReplayRun first makes the entries, starting
 * with the offsets from boundOffsets and going on with random hits, hold pieces and misses, and
 * takes judgements and score from the game's own code. It then adds presses within the time the
 * entries span. One Draws engine feeds it all in a fixed order, so a draw added or moved changes
 * everything after it.
 */
#include "ReplayRun.h"

#include <cmath>
#include <random>

#include "game/data/ConvertScore.h"
#include "game/data/Ratings.h"

namespace gametest {

namespace {

// The standard fixes the output of mt19937_64 but not that of its distributions, so the ranges are
// worked out by hand.
class Draws {
 public:
  explicit Draws(uint64_t seed) : engine_(seed) {}
  // In [lo, hi), the same on every platform.
  double real(double lo, double hi) { return lo + double(engine_() >> 11) * 0x1.0p-53 * (hi - lo); }
  int32_t lane() { return int32_t(engine_() % 4); }
  bool chance(uint32_t percent) { return engine_() % 100 < percent; }

 private:
  std::mt19937_64 engine_;
};

// Every bound of the windows at that zone, and the doubles either side.
std::vector<double> boundOffsets(double zone) {
  const double ts = zone / 166;
  std::vector<double> offsets;
  for (double bound : {45 * ts, 90 * ts, 135 * ts, 166 * ts, -45 * ts, -90 * ts, -135 * ts, -166 * ts}) {
    offsets.push_back(bound);
    offsets.push_back(std::nextafter(bound, INFINITY));
    offsets.push_back(std::nextafter(bound, -INFINITY));
  }
  return offsets;
}

rt::Value entry(double time, double length, int32_t lane, double offset) {
  return rt::Value(rt::newArray({rt::Value(time), rt::Value(length), rt::Value(lane), rt::Value(offset)}));
}

}  // namespace

double safeZoneOf(int32_t safeFrames) { return std::floor(safeFrames / 60.0 * 1000); }

ReplayRun makeReplayRun(int32_t safeFrames, size_t entries, size_t presses, uint64_t seed) {
  Draws draw(seed);
  const double zone = safeZoneOf(safeFrames);
  const std::vector<double> bounds = boundOffsets(zone);
  ReplayRun run;
  run.notes = rt::newArray();
  run.analysis = rt::New<game::Analysis>();
  double time = 0;
  for (size_t i = 0; i < entries; ++i) {
    time += draw.real(20, 400);
    const int32_t lane = draw.lane();
    // The first 24 entries (eight bounds, three offsets each) take no chance draws; a shorter run
    // leaves some bounds out.
    const bool onABound = i < bounds.size();
    if (!onABound && draw.chance(10)) {  // a missed note carries the window
      run.notes->push(entry(time, 0, lane, zone));
      run.judgements.push_back("miss");
      continue;
    }
    const bool piece = !onABound && draw.chance(15);
    const double offset = onABound ? bounds[i] : piece ? draw.real(-zone, 1.5 * zone) : draw.real(-zone, zone);
    run.notes->push(entry(time, piece ? -1 : std::floor(draw.real(0, 3)) * 150, lane, offset));
    run.judgements.push_back(game::Ratings::CalculateRating(offset, zone));
    run.score += game::ConvertScore::convertScore(offset);
  }
  for (size_t i = 0; i < presses; ++i) {
    const double hitTime = draw.real(0, time);
    const bool hit = draw.chance(70);
    rt::Ref<rt::Array> nearest;
    // A braced list is evaluated left to right, which keeps these two draws in order; plain
    // function arguments would not.
    if (hit) nearest = rt::newArray({rt::Value(hitTime - draw.real(-zone, zone)), rt::Value(draw.lane()), 0});
    run.analysis->add(rt::New<game::Ana>(hitTime, nearest, hit, hit ? "good" : "miss", draw.lane()));
  }
  return run;
}

}  // namespace gametest
