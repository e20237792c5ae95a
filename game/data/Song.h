#pragma once
// A chart: one song at one difficulty. Loaded charts come in two forms.
// The record the JSON reader made of the file's "song" object is what the
// song's script and the chart editor read and write by name (a field
// missing from the file stays missing); the game reads the chart in its
// own form (Chart.h), made by the one reader (ChartReader.h), from the
// record or straight from the text. A chart read from a file is shared by
// reference (the chart editor edits its own copy). Song is the registered
// record type: what the game builds in code (with its defaults), and what
// holds a chart in the game's form where a list of charts is kept by name
// (free play's).
//
// A chart comes from outside the program (game folders, mods, the editor's
// save dialog): the loader gives a chart or raises the runtime's error
// "Cannot load chart <id>: <reason>", never a partial chart.
#include <memory>
#include <string>

#include "game/data/Chart.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Song : public rt::Object {
  GX_CLASS(Song, rt::Object)
 public:
  void construct(std::string song, rt::Ref<rt::Array> notes, double bpm);
  // A chart in the game's form as a Song: its fields are the chart's, and
  // its "notes" a list of section records made when first read by name.
  static rt::Ref<Song> of(std::shared_ptr<const Chart> chart);
  // The game's form of it: the chart it was made of (unless its notes were
  // replaced by name since), else its fields read.
  Chart chart() const;
  // The chart it was made of, or null.
  const std::shared_ptr<const Chart>& madeOf() const { return madeOf_; }

  // Reads "data/<song folder>/<name lower-cased>.json" through the paths'
  // library order; a chart read from a file before and unchanged since is
  // the one kept then (ChartCache.h). The reasons: "not found", why the
  // file cannot be read (a pipe, a file past the size a chart may have),
  // "too large", "invalid JSON at line L, column C (...)", "no \"song\"
  // object", a tempo that is missing or not a number, or a bound of
  // ChartBounds.
  static rt::Ref<rt::Record> loadFromJson(const std::string& name, const std::string& folder);
  // A chart text already in memory (no clean-up); raises
  // "Cannot load chart: <reason>".
  static rt::Ref<rt::Record> parseJSONshit(const std::string& text);
  // The same chart as loadFromJson, in the game's form only, read from the
  // text in one pass (no record is made): for a screen that lists charts.
  static std::shared_ptr<const Chart> loadChart(const std::string& name, const std::string& folder);

 private:
  rt::Ref<rt::Array> get_notes();
  rt::Ref<rt::Array> set_notes(rt::Ref<rt::Array> value);

  std::string song;
  rt::Ref<rt::Array> notes;  // the sections (made from madeOf_ when first read)
  double bpm = 0;
  bool needsVoices = false;
  double speed = 0;
  std::string player1;
  std::string player2;
  std::string gfVersion;
  std::string noteStyle;
  std::string stage;
  std::shared_ptr<const Chart> madeOf_;
};

}  // namespace game
