// One changePresence on the main thread through the program's presence
// client, started with no peer listening: the call only builds the record and
// stores it as the newest pending one (no IO; the worker is asleep).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/play/DiscordClient.h"
#include "runtime/Diagnostics.h"

namespace {

void BM_ChangePresence(benchmark::State& state) {
  char folder[] = "/tmp/gxipcbench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("XDG_RUNTIME_DIR", folder, 1);
  rt::setTraceSink([](std::string_view) {});
  game::DiscordClient::clientID = "123456789012345678";
  auto client = std::make_shared<game::RpcPresenceClient>();
  auto previous = game::DiscordClient::install(client);
  game::DiscordClient::initialize();
  const std::string details = "Freeplay Bopeebo (Normal) (FC) A";
  const std::string song = "\nAcc: 98.52% | Score: 123400 | Misses: 0";
  for (auto _ : state) game::DiscordClient::changePresence(details, song, "dad", true, 90500);
  game::DiscordClient::shutdown();
  game::DiscordClient::install(previous);
  game::DiscordClient::resetStatics();
  rt::setTraceSink(nullptr);
  std::error_code e;
  std::filesystem::remove_all(folder, e);
}
BENCHMARK(BM_ChangePresence)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
