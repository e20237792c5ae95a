// One frame's exchange with a script (three global writes, the "update"
// hook, seven global reads, as the play state's frame does) and 10,000
// host function calls from a script, in the confined interpreter (JIT off).
// Aim: well under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include "game/modchart/Boot.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/LuaHelper.h"
#include "game/modchart/ModchartState.h"
#include "platform/lua/LuaState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

using game::ModchartState;

// The top-level assignments give five of the seven globals read back their only values; update()
// changes just cameraAngle and camHudAngle. many() looks getWindowX up when it runs, so the
// function may be registered after this chunk has run.
const char* const SCRIPT = R"(
cameraAngle = 0; camHudAngle = 0; showOnlyStrums = 0
strumLine1Visible = 1; strumLine2Visible = 1; followXOffset = 0; followYOffset = 0
function update(elapsed)
  cameraAngle = math.sin(songPos / 1000) * 2
  camHudAngle = -cameraAngle
end
function many() for i = 1, 10000 do getWindowX() end end
)";

rt::Ref<ModchartState> host() {
  game::bootModchart();
  rt::setTraceSink([](std::string_view) {});
  const rt::Value made = rt::createEmptyInstance(ModchartState::staticClass().value());
  rt::Ref<ModchartState> h(made.as<ModchartState>());
  // The interpreter is a static that both benchmarks share: each host() call puts a fresh one in
  // place, so globals from an earlier run don't carry over.
  ModchartState::lua = rt::New<platform::LuaState>();
  ModchartState::lua->setHostHandler(&game::Lua_helper::callback_handler);
  ModchartState::lua->setTimeLimit(ModchartState::CALL_SECONDS);
  ModchartState::lua->loadText(SCRIPT, "=bench");
  // Loading only compiles the chunk; this call runs it, and until then neither the globals nor
  // update() and many() exist.
  ModchartState::lua->call(0, 0);
  ModchartState::lua->protectedRun([&](platform::LuaState& s) { game::registerHostFunctions(s, *h); });
  return h;
}

void BM_FrameExchange(benchmark::State& st) {
  rt::Ref<ModchartState> h = host();
  double pos = 0;
  // Made once, outside the timed loop, so that building them isn't counted.
  const rt::Value floatType("float"), boolType("bool");
  for (auto _ : st) {
    // Must come before update(), which divides songPos. The step is about one frame at 120 a
    // second: the first round sets 8.3, giving a cameraAngle of sin(0.0083) * 2, about 0.0166.
    h->setVar("songPos", rt::Value(pos += 8.3));
    h->setVar("hudZoom", rt::Value(1.0));
    h->setVar("cameraZoom", rt::Value(1.05));
    h->executeState("update", rt::newArray({rt::Value(1.0 / 120)}));
    benchmark::DoNotOptimize(h->getVar("cameraAngle", floatType));
    benchmark::DoNotOptimize(h->getVar("camHudAngle", floatType));
    benchmark::DoNotOptimize(h->getVar("showOnlyStrums", boolType));
    benchmark::DoNotOptimize(h->getVar("strumLine1Visible", boolType));
    benchmark::DoNotOptimize(h->getVar("strumLine2Visible", boolType));
    benchmark::DoNotOptimize(h->getVar("followXOffset", floatType));
    benchmark::DoNotOptimize(h->getVar("followYOffset", floatType));
  }
  h->die();
}
BENCHMARK(BM_FrameExchange)->Unit(benchmark::kMicrosecond);

void BM_TenThousandHostCalls(benchmark::State& st) {
  rt::Ref<ModchartState> h = host();
  // One iteration is 10,000 host calls, so a reported 1,000 us means 0.1 us a call, loop included.
  for (auto _ : st) h->executeState("many", rt::newArray());
  h->die();
}
BENCHMARK(BM_TenThousandHostCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
