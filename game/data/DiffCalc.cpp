#include "game/data/DiffCalc.h"

#include <algorithm>
#include <vector>

#include "game/data/ChartReader.h"
#include "game/data/HelperFunctions.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Sort.h"

namespace game {

namespace {

constexpr int32_t kMaxArrayLength = 1 << 24;
constexpr int32_t kOtherSideFirstLane = 4;

struct Note {
  double strumTime;
  int32_t noteData;
};

std::vector<Note> playerNotes(const Chart& song) {
  std::vector<Note> out;
  for (const ChartSection& section : song.sections) {
    for (const ChartNote& note : section.notes) {
      // A plain note has a length that reads 0; holds, and notes without a
      // length, take no part.
      if (!note.hasLength || note.length != 0) continue;
      const int32_t lane = rt::toInt32Saturating(note.lane);
      const bool player = lane >= kOtherSideFirstLane ? !section.mustHitSection : section.mustHitSection;
      if (player) out.push_back({note.time, lane});
    }
  }
  return out;
}

}  // namespace

double DiffCalc::CalculateDiff(const rt::Value& song) { return CalculateDiff(ChartReader::read(song)); }

double DiffCalc::CalculateDiff(const Chart& song) {
  std::vector<Note> notes = playerNotes(song);
  if (notes.empty()) return 0;
  // The truncated difference is not a strict weak order (notes under 1 ms
  // apart tie, NaN ties with everything): only a bounded sort takes it.
  rt::stableSort(notes, [](const Note& a, const Note& b) {
    return rt::toInt32Saturating(a.strumTime - b.strumTime);
  });
  const double origin = notes.front().strumTime;
  for (Note& n : notes) n.strumTime = (n.strumTime - origin) * 2;
  const int32_t windowCount = rt::toInt32Saturating(notes.back().strumTime / 1000 * 2);
  // The windows are counted sparsely: a song of one note far out would
  // otherwise ask for a counter per half second up to it.
  std::vector<int32_t> windows;
  windows.reserve(notes.size());
  for (const Note& n : notes) {
    const int32_t i = rt::toInt32Saturating(n.strumTime / 1000);
    if (i >= 0 && i < windowCount) windows.push_back(i);
  }
  std::sort(windows.begin(), windows.end());
  const auto filled = std::unique(windows.begin(), windows.end()) - windows.begin();
  if (filled == 0) return 0;
  const double total = 2.0 * double(windows.size());
  return HelperFunctions::truncateFloat(total / double(filled), 2);
}

rt::Ref<rt::Array> DiffCalc::new_Array(int32_t num, int32_t size) {
  (void)num;
  if (size < 0 || size > kMaxArrayLength) throw rt::Error(rt::Value("Invalid array length"));
  return rt::newArray(std::vector<rt::Value>(size_t(size), rt::Value(0)));
}

GX_DEFINE_CLASS(SmallNote, "game.data.SmallNote") {
  c.field("strumTime", &SmallNote::strumTime).field("noteData", &SmallNote::noteData).constructor<double, int32_t>();
}

GX_DEFINE_CLASS(DiffCalc, "game.data.DiffCalc") {
  c.staticMethod("CalculateDiff", static_cast<double (*)(const rt::Value&)>(&DiffCalc::CalculateDiff)).staticMethod("new_Array", &DiffCalc::new_Array);
}

}  // namespace game
