#pragma once
// A chart: one song at one difficulty. Loaded charts are not Song objects:
// they are the records the JSON reader made of the file's "song" object, so
// a field missing from the file stays missing and each reader supplies its
// own fallback. The record is shared by reference (the chart editor edits
// its own copy of it in place). Song is the record type the game builds in
// code, with its defaults.
//
// A chart comes from outside the program (game folders, mods, the editor's
// save dialog): the loader gives a chart or raises the runtime's error
// "Cannot load chart <id>: <reason>", never a partial chart.
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Song : public rt::Object {
  GX_CLASS(Song, rt::Object)
 public:
  void construct(std::string song, rt::Ref<rt::Array> notes, double bpm);

  // Reads "data/<song folder>/<name lower-cased>.json" through the paths'
  // library order; a chart read from a file before and unchanged since is
  // the one kept then (ChartCache.h). The reasons: "not found", "too large", "invalid JSON at
  // line L, column C (...)", "no \"song\" object", or a bound of
  // ChartBounds (too many notes, sections or hold pieces).
  static rt::Ref<rt::Record> loadFromJson(const std::string& name, const std::string& folder);
  // A chart text already in memory (no clean-up); raises
  // "Cannot load chart: <reason>".
  static rt::Ref<rt::Record> parseJSONshit(const std::string& text);

 private:
  // The parse behind both, naming the chart by the id (empty: none);
  // `clamped` (when given) tells whether the reader's bounds clamped a value.
  static rt::Ref<rt::Record> parseChart(std::string_view text, const std::string& id, bool* clamped = nullptr);

  std::string song;
  rt::Ref<rt::Array> notes;  // the sections
  double bpm = 0;
  bool needsVoices = false;
  double speed = 0;
  std::string player1;
  std::string player2;
  std::string gfVersion;
  std::string noteStyle;
  std::string stage;
};

}  // namespace game
