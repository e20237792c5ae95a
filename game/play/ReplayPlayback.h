#pragma once
// A replay being played back: its note entries ("songNotes", each [time,
// hold length or -1, lane, offset]) and their judgements ("songJudgements")
// read and checked once, when the play starts, into an index by time, and
// the hit window it was played in. A replay comes from a file anyone may
// have written: an entry that is not a list of three or more finite
// numbers, or whose judgement is not one of the five names, counts as a
// miss (the note is not hit, and the note pass misses it); the offset of an
// entry of three numbers is 0.
//
// A note is looked up by its time and lane: the notes of a chord share
// their time, so the entry of the time and lane comes first, else the
// first entry of the time. By name (`findByTime`) a time alone finds the
// first entry of the time.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/Ratings.h"
#include "runtime/Ref.h"

namespace rt {
class Array;
class Value;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

class Replay;

class ReplayPlayback {
 public:
  ReplayPlayback();
  ~ReplayPlayback();
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // The replay's entries, in place of any read before (null: none).
  void read(const Replay* replay);
  // The play is judged in the replay's window (its safe frames) until
  // end(), which gives the clock back the window of the settings; ending
  // twice is harmless.
  void judgeInWindow(int32_t safeFrames);
  void end();

  // What the run recorded for a note of this time and lane: its judgement
  // and offset (ms); a miss with offset 0 when the replay holds no sound
  // entry of the time.
  struct Recorded {
    Rating judgement = Rating::Miss;
    double offset = 0;
  };
  Recorded recorded(double time, int32_t lane) const;
  // The song position at which the run hit the note (its time plus the
  // recorded offset), or none when the replay holds no hit of it: no entry
  // of its time and lane, or one judged a miss.
  std::optional<double> hitAt(double time, int32_t lane) const;
  // By name: the first entry of the time as the replay holds it (null when
  // there is none or it is malformed), and its index in the list (-1).
  rt::Value findByTime(double time) const;
  int32_t findByTimeIndex(double time) const;

 private:
  friend struct gxtest::Access<ReplayPlayback>;

  struct Entry {
    double time = 0;
    int32_t index = 0;      // in the replay's list
    double lane = 0;        // NaN when the entry has no number there
    bool sound = false;     // three or more finite numbers
    double offset = 0;      // of a sound entry
    Rating judgement = Rating::Miss;  // of a sound entry: Miss also when it has none or an unknown one
  };
  // The entry a look-up takes (sound or not), or null: with a lane (not
  // -1), the first of the time and lane, else the first of the time.
  const Entry* find(double time, int32_t lane) const;

  rt::Ref<rt::Array> notes_;
  std::vector<Entry> entries_;  // by time; a time's entries in the list's order
  bool window_ = false;         // the clock judges in the replay's window
};

}  // namespace game
