#pragma once
// The one reader of charts: the only code that reads a chart's fields by
// their names. It makes the game's form of a chart (Chart.h) from the
// chart file's text in one pass, or from the record of it that the song's
// script and the chart editor keep, converting every field one way:
// numbers as the runtime reads them (a flag as a number is set when its
// whole part is not 0; a text is not a number), whole counts cut toward
// zero, texts as they stand (a number or a flag as its text form; a list
// or an object as missing).
//
// A checked read is the one every chart from outside goes through: a note
// whose time or lane is not a number of the chart's range is left out
// (one line each, the first ten, then one for the rest), a chart without
// a tempo is refused, and the bounds (ChartBounds.h) are applied. Whatever
// refuses a chart raises "Cannot load chart <id>: <reason>" ("Cannot load
// chart: <reason>" without an id).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/data/Chart.h"
#include "runtime/Record.h"

namespace game {

class ChartReader {
 public:
  struct Checked {
    std::shared_ptr<const Chart> chart;
    bool clamped = false;  // a bound clamped a value
  };

  // The chart as the record stands: nothing checked, never fails (the song
  // clock's map and the difficulty estimate of a chart given by name).
  static Chart read(const rt::Record& song);
  // A record or a game.data.Song given by name; anything else reads as an
  // empty chart.
  static Chart read(const rt::Value& song);
  // The chart's own fields only, its sections passed over (a replay's
  // name and speed).
  static Chart readHead(const rt::Value& song);
  // The sections of a "notes" list (a Song made by name holds one).
  static std::vector<ChartSection> readSections(const rt::Value& notes);
  // Each section of a chart given by name (a record or a Song), then each
  // entry of its note list, as they stand: for a reader of the record's
  // own values (the accuracy curve's note counts).
  static void eachEntry(const rt::Value& song, const std::function<void(const rt::Value&)>& onSection,
                        const std::function<void(const rt::Value&)>& onEntry);

  // A chart record from outside, checked. Values the bounds clamp are
  // clamped in the record too, so that the script and the editor read
  // what the game plays. `tellSkipped`: the lines of the notes left out
  // are written (when the chart is set up to be played, each time).
  static Checked check(rt::Record& song, const std::string& id, bool tellSkipped = false);
  // A chart file's text as its record (the root object's "song", its
  // "validScore" set: a loaded chart may count for best scores), checked;
  // the loaders' by-name form.
  struct Recorded {
    rt::Ref<rt::Record> record;
    bool clamped = false;
  };
  static Recorded record(std::string_view text, const std::string& id);
  // A chart file's text (its root object's "song"), checked, in one pass
  // and with no record; "validScore" is set, as the loader sets it. The
  // notes left out are not told (nothing plays this chart).
  static Checked parse(std::string_view text, const std::string& id);

  // The sections of a chart as records, as a chart file holds them (a
  // game.data.Song made of a chart gives them by name).
  static rt::Ref<rt::Array> sectionRecords(const Chart& chart);

  [[noreturn]] static void refuse(const std::string& id, const std::string& reason);
};

}  // namespace game
