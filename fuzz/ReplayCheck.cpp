/*
 * Reads the input as a replay record, walks the record through its checked view and then tests
 * that writing it is stable. The whole check runs inside runGameDataCheck as a callable. An error
 * text without a record ends it early as a good outcome.
 */
#include "fuzz/ReplayCheck.h"

#include "fuzz/GameDataCheck.h"
#include "game/data/Conductor.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/ReplayView.h"
#include "platform/json/JsonWriter.h"

namespace gxfuzz {

namespace {

// Every read of the view, one past each end too; judges each entry in the
// replay's own window, as playing it back does.
void walk(const game::ReplayView& view) {
  // The safe frames are applied before the loop below, because the ratings there are judged in
  // that window.
  if (std::optional<int32_t> sf = view.safeFrames()) game::Conductor::applySafeFrames(*sf);
  for (size_t i = 0; i <= view.noteCount(); ++i)
    if (auto note = view.note(i)) (void)game::Ratings::CalculateRating((*note)[3]);
  for (size_t i = 0; i <= view.judgementCount(); ++i) (void)view.judgement(i);
  for (size_t i = 0; i <= view.anaCount(); ++i) (void)view.ana(i);
}

std::string checkWrittenBack(const rt::Ref<rt::Record>& record) {
  // The first written text is the reference, not the input, which may hold the same data with
  // other spacing. Reading it and writing again must reproduce it exactly.
  const std::string first = platform::JsonWriter::write(rt::Value(record));
  game::Replay::Read again = game::Replay::readRecord(first);
  if (!again.error.empty()) return "the record written back does not read: " + again.error;
  if (!again.record) return "the record written back reads as no object";
  if (platform::JsonWriter::write(rt::Value(again.record)) != first) return "writing again gives other bytes";
  return {};
}

}  // namespace

std::string checkReplay(std::string_view input) {
  return runGameDataCheck([input]() -> std::string {
    game::Replay::Read read = game::Replay::readRecord(input);
    // Record and error exclude each other, so these two tests leave just one valid state for each
    // outcome.
    if (read.record && !read.error.empty()) return "a record and an error";
    if (!read.record && read.error.empty()) return "no record and no error";
    if (!read.record) return {};
    walk(game::ReplayView(read.record));
    return checkWrittenBack(read.record);
  });
}

}  // namespace gxfuzz
