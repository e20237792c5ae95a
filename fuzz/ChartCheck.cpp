#include "fuzz/ChartCheck.h"

#include <cmath>

#include "fuzz/GameDataCheck.h"
#include "game/data/ChartBounds.h"
#include "game/data/ChartReader.h"
#include "game/data/ChartText.h"
#include "game/data/Conductor.h"
#include "game/data/DiffCalc.h"
#include "game/data/MusicBeatState.h"
#include "game/data/Song.h"
#include "runtime/Error.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"

using gametest::MusicBeatStateAccess;

namespace gxfuzz {

namespace {

// Made once, after the modules are booted.
game::MusicBeatState& beatState() {
  static rt::Ref<game::MusicBeatState> state = rt::New<game::MusicBeatState>();
  return *state;
}

std::string checkSteps() {
  game::MusicBeatState& state = beatState();
  for (double position : {0.0, 1e9, -1e9, std::nan("")}) {
    game::Conductor::songPosition = position;
    state.updateCurStep();
    const int32_t step = MusicBeatStateAccess::curStep(state);
    if (std::isnan(position) && step != 0) return "a NaN position gave step " + std::to_string(step);
  }
  return {};
}

}  // namespace

std::string checkChart(std::string_view input) {
  return runGameDataCheck([input]() -> std::string {
    try {
      const std::string_view text = game::cleanChartText(input);
      // The one-pass read and the record's read take or refuse the same
      // charts, and give the same chart.
      std::shared_ptr<const game::Chart> typed;
      std::string typedError;
      try {
        typed = game::ChartReader::parse(text, "").chart;
      } catch (const rt::Error& e) {
        typedError = e.what();
      }
      rt::Ref<rt::Record> chart;
      try {
        chart = game::Song::parseJSONshit(std::string(text));
      } catch (const rt::Error& e) {
        if (typedError != e.what()) return "the one-pass read says \"" + typedError + "\", the record's \"" + e.what() + "\"";
        throw;
      }
      if (!chart) return "no chart and no error";
      if (!typed) return "the record's read takes a chart the one-pass read refuses: " + typedError;
      if (chart->get("validScore") != rt::Value(true)) return "validScore is not true";
      // The set-up's read of the loaded record gives the chart the one-pass read gave.
      const game::Chart fromRecord = *game::ChartReader::check(*chart, "", false).chart;
      if (fromRecord != *typed) return "the record's chart and the one-pass chart differ";
      // The reader's bounds hold for what it gives (applying them again clamps and refuses nothing).
      game::Chart again = *typed;
      const game::ChartBounds::Result bounds = game::ChartBounds::apply(again, "");
      if (!bounds.refused.empty() || bounds.clamped()) return "a loaded chart past the bounds";
      game::Conductor::mapBPMChanges(*typed);
      for (const rt::Value& entry : game::Conductor::bpmChangeMap->items)
        if (!entry.as<rt::Record>()) return "a map entry that is not a record";
      // Every tempo the song clock is given keeps a beat that ends.
      for (const rt::Value& entry : game::Conductor::bpmChangeMap->items) {
        game::Conductor::changeBPM(entry.as<rt::Record>()->get("bpm").asNumber());
        if (!(game::Conductor::crochet > 0 && game::Conductor::crochet < 1e5)) return "a tempo change with no end";
      }
      const double diff = game::DiffCalc::CalculateDiff(*typed);
      if (!(diff >= 0)) return "a difficulty below 0 or NaN";
      return checkSteps();
    } catch (const rt::Error& e) {
      if (std::string_view(e.what()).rfind("Cannot load chart: ", 0) != 0) return std::string("other error: ") + e.what();
      return {};
    }
  });
}

}  // namespace gxfuzz
