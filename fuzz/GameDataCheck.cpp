/*
 * Runs a game data check inside a common frame: boot on the first call only, through a
 * function-local static, then a data reset and a muted trace sink for each input. The sink is
 * reset after the catch, so a caught exception restores it too.
 */
#include "fuzz/GameDataCheck.h"

#include <exception>

#include "engine/addons/Boot.h"
#include "engine/core/Boot.h"
#include "engine/util/Boot.h"
#include "game/data/Boot.h"
#include "platform/json/Boot.h"
#include "runtime/Diagnostics.h"
#include "widgets/Boot.h"

namespace gxfuzz {

namespace {

void boot() {
  static bool booted = [] {
    platform::bootJson();
    gx::bootBase();
    gx::bootCore();
    gx::bootAddons();
    widgets::bootWidgets();
    game::bootData();
    return true;
  }();
  (void)booted;
}

}  // namespace

std::string runGameDataCheck(const std::function<std::string()>& check) {
  boot();
  game::resetData();
  rt::setTraceSink([](std::string_view) {});
  std::string problem;
  try {
    problem = check();
  } catch (const std::exception& e) {
    problem = std::string("raised: ") + e.what();
  }
  rt::setTraceSink(nullptr);
  return problem;
}

}  // namespace gxfuzz
