#include "game/data/DiffCalc.h"

#include <algorithm>
#include <vector>

#include "game/data/HelperFunctions.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Sort.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr int32_t kMaxArrayLength = 1 << 24;
constexpr int32_t kOtherSideFirstLane = 4;

struct Note {
  double strumTime;
  int32_t noteData;
};

double elementAt(const rt::Array& note, size_t i) { return i < note.items.size() ? rt::valueToFloat(note.items[i]) : 0; }

// A plain note has a length element that reads 0; holds and short notes
// take no part.
bool isPlain(const rt::Array& note) {
  return note.items.size() > 2 && !note.items[2].isNull() && rt::valueToFloat(note.items[2]) == 0;
}

std::vector<Note> playerNotes(const rt::Value& song) {
  std::vector<Note> out;
  auto* sections = rt::getProperty(song, "notes").as<rt::Array>();
  if (!sections) return out;
  for (const rt::Value& section : sections->items) {
    const bool mustHit = rt::fromValue<bool>(rt::getProperty(section, "mustHitSection"));
    auto* notes = rt::getProperty(section, "sectionNotes").as<rt::Array>();
    if (!notes) continue;
    for (const rt::Value& v : notes->items) {
      auto* note = v.as<rt::Array>();
      if (!note || !isPlain(*note)) continue;
      const int32_t lane = rt::toInt32Saturating(elementAt(*note, 1));
      const bool player = lane >= kOtherSideFirstLane ? !mustHit : mustHit;
      if (player) out.push_back({elementAt(*note, 0), lane});
    }
  }
  return out;
}

}  // namespace

double DiffCalc::CalculateDiff(const rt::Value& song) {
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
  c.staticMethod("CalculateDiff", &DiffCalc::CalculateDiff).staticMethod("new_Array", &DiffCalc::new_Array);
}

}  // namespace game
