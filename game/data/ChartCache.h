#pragma once
// Charts read once per run. Free play lists every chart of every song on
// each visit, the story menu and the play state read them again: a chart
// read from a file is kept under its asset id with the file's stamp, and
// given back while the stamp is the same. A new stamp (the file written, a
// library registered that routes the id elsewhere) reads the file again.
// Only whole, unclamped charts are kept: a damaged one is read, and gives
// its message, every time. Both forms are kept: the record (what a song's
// script and the editor read) and the game's form read straight from the
// text (what free play lists), each when it is first asked for.
//
// A kept chart is shared by every reader: readers leave it as it is (the
// chart editor edits a copy of its own). The loader thread of the caching
// screen may read charts too, so the cache locks.
#include <memory>
#include <string>

#include "game/data/AssetStore.h"
#include "game/data/Chart.h"
#include "runtime/Record.h"

namespace game {

class ChartCache {
 public:
  // The chart kept for the id at that stamp, or null.
  static rt::Ref<rt::Record> find(const std::string& id, const AssetStamp& stamp);
  static std::shared_ptr<const Chart> findChart(const std::string& id, const AssetStamp& stamp);
  // Keeps the chart for the id at that stamp (a kept one of another stamp
  // goes, the other form of the same stamp stays).
  static void keep(const std::string& id, const AssetStamp& stamp, rt::Ref<rt::Record> chart);
  static void keepChart(const std::string& id, const AssetStamp& stamp, std::shared_ptr<const Chart> chart);
  // Forgets every chart (tests, and a reset of the program's state).
  static void clear();
};

}  // namespace game
