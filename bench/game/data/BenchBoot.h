#pragma once
// The start-up of the game data benchmarks: the engine, the JSON reader, the
// widgets, the game data and the play state's statics, once, then every
// class-wide value of the game back to its start-up state.
#include "engine/addons/Boot.h"
#include "game/data/Boot.h"
#include "game/play/Boot.h"
#include "platform/json/Boot.h"
#include "tests/engine/core/EngineBoot.h"
#include "widgets/Boot.h"

namespace gametest {

inline void bootDataForBench() {
  static bool booted = [] {
    gxtest::bootEngineForTests();
    gx::bootAddons();
    platform::bootJson();
    widgets::bootWidgets();
    game::bootData();
    game::bootPlay();
    return true;
  }();
  (void)booted;
  game::resetData();
  game::resetPlay();
}

}  // namespace gametest
