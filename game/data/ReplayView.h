#pragma once
// Checked reads of a replay record for the screens that play a replay back
// or draw from it. A record comes from a file anyone may have written, so a
// key can be missing or hold any kind: every read here gives the value or
// none, never indexes past a list and never takes one kind for another.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/Analysis.h"
#include "runtime/Record.h"

namespace game {

// One analysed press, as read from the record.
struct AnaEntry {
  double hitTime = 0;
  std::optional<std::array<double, 3>> nearestNote;  // [note time, lane, hold length]
  bool hit = false;
  std::string hitJudge;
  int32_t key = 0;
};

class ReplayView {
 public:
  explicit ReplayView(rt::Ref<rt::Record> record);

  // "songNotes": each entry [time, hold length, lane, offset], or none when
  // it is not a list starting with four numbers.
  size_t noteCount() const;
  std::optional<std::array<double, 4>> note(size_t i) const;
  // "songJudgements": a text, or none.
  size_t judgementCount() const;
  std::optional<std::string> judgement(size_t i) const;
  // "sf": a number cut to a whole count, or none.
  std::optional<int32_t> safeFrames() const;
  // The records of "ana" (the live analysis, or its object as a file holds
  // it): none unless "hitTime" and "key" are numbers, "hit" a boolean and
  // "hitJudge" a text; a "nearestNote" that is not a list starting with
  // three numbers reads as none.
  size_t anaCount() const;
  std::optional<AnaEntry> ana(size_t i) const;

 private:
  // Where the analysed presses are: a live analysis, or the list of a
  // file's "anaArray".
  struct AnaSource {
    const Analysis* live = nullptr;
    const rt::Array* records = nullptr;
  };

  const rt::Array* list(const char* key) const;
  AnaSource anaSource() const;

  rt::Ref<rt::Record> record_;
};

}  // namespace game
