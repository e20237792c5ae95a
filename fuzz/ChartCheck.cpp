#include "fuzz/ChartCheck.h"

#include <cmath>

#include "fuzz/GameDataCheck.h"
#include "game/data/ChartBounds.h"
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
      rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(input)));
      if (!chart) return "no chart and no error";
      if (chart->get("validScore") != rt::Value(true)) return "validScore is not true";
      // The reader's bounds hold for what it gives (applying them again finds nothing to refuse).
      if (!game::ChartBounds::apply(*chart, "").empty()) return "a loaded chart past the bounds";
      game::Conductor::mapBPMChanges(rt::Value(chart));
      for (const rt::Value& entry : game::Conductor::bpmChangeMap->items)
        if (!entry.as<rt::Record>()) return "a map entry that is not a record";
      const double diff = game::DiffCalc::CalculateDiff(rt::Value(chart));
      if (!(diff >= 0)) return "a difficulty below 0 or NaN";
      return checkSteps();
    } catch (const rt::Error& e) {
      if (std::string_view(e.what()).rfind("Cannot load chart: ", 0) != 0) return std::string("other error: ") + e.what();
      return {};
    }
  });
}

}  // namespace gxfuzz
