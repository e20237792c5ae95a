#include "fuzz/ChartCheck.h"

#include <cmath>
#include <exception>

#include "engine/addons/Boot.h"
#include "engine/core/Boot.h"
#include "engine/util/Boot.h"
#include "game/data/Boot.h"
#include "game/data/ChartText.h"
#include "game/data/Conductor.h"
#include "game/data/MusicBeatState.h"
#include "game/data/Song.h"
#include "platform/json/Boot.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "widgets/Boot.h"

namespace gxfuzz {

namespace {

game::MusicBeatState& beatState() {
  static rt::Ref<game::MusicBeatState> state = [] {
    platform::bootJson();
    gx::bootBase();
    gx::bootCore();
    gx::bootAddons();
    widgets::bootWidgets();
    game::bootData();
    return rt::New<game::MusicBeatState>();
  }();
  return *state;
}

std::string checkSteps() {
  game::MusicBeatState& state = beatState();
  for (double position : {0.0, 1e9, -1e9, std::nan("")}) {
    game::Conductor::songPosition = position;
    state.updateCurStep();
    if (std::isnan(position) && state.curStep != 0) return "a NaN position gave step " + std::to_string(state.curStep);
  }
  return {};
}

}  // namespace

std::string checkChart(std::string_view input) {
  beatState();
  game::resetData();
  rt::setTraceSink([](std::string_view) {});
  std::string problem;
  try {
    rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(input)));
    if (!chart) problem = "no chart and no error";
    else if (chart->get("validScore") != rt::Value(true)) problem = "validScore is not true";
    else {
      game::Conductor::mapBPMChanges(rt::Value(chart));
      for (const rt::Value& entry : game::Conductor::bpmChangeMap->items)
        if (!entry.as<rt::Record>()) problem = "a map entry that is not a record";
      if (problem.empty()) problem = checkSteps();
    }
  } catch (const rt::Error& e) {
    if (std::string_view(e.what()).rfind("Cannot load chart: ", 0) != 0) problem = std::string("other error: ") + e.what();
  } catch (const std::exception& e) {
    problem = std::string("raised: ") + e.what();
  }
  rt::setTraceSink(nullptr);
  return problem;
}

}  // namespace gxfuzz
