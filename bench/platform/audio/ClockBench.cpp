// Plays a generated 3-minute track over the fake backend (exact, and stepped
// like OpenAL Soft's output) and over OpenAL Soft's output, at 60 and 120
// updates a second, and prints the clock's figures, one line each:
//
//   clock: backend=<b> updates=<n> within_1ms_pct=<p> p99_abs_ms=<x> max_abs_ms=<y>
//          backward_steps=<b> vocal_gap_ms=<v> stall_after_ms=<t> resume_after_ms=<u>
//
// Options: --seconds=<track length> (180), --rates=60,120, --backends=fake,fake-steps,openal,
// --previous (the channel as it read before the smoothing: the raw heard
// position, seeks at the time asked). The OpenAL runs take the track's
// length in real time each; headless, run with ALSOFT_DRIVERS=null.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testing/AudioClockProbe.h"

namespace {

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 180;
  std::vector<std::string> rates = {"60", "120"};
  std::vector<std::string> backends = {"fake", "fake-steps", "openal"};
  bool previous = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::atof(arg.c_str() + 10);
    else if (arg.rfind("--rates=", 0) == 0) rates = split(arg.substr(8));
    else if (arg.rfind("--backends=", 0) == 0) backends = split(arg.substr(11));
    else if (arg == "--previous") previous = true;
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  for (const std::string& name : backends) {
    gxtest::ClockProbeOptions options;
    options.trackSeconds = seconds;
    options.previousChannel = previous;
    if (name == "fake") options.backend = gxtest::ClockBackend::Fake;
    else if (name == "fake-steps") options.backend = gxtest::ClockBackend::FakeSteps;
    else if (name == "openal") options.backend = gxtest::ClockBackend::OpenAl;
    else {
      std::fprintf(stderr, "unknown backend %s\n", name.c_str());
      return 2;
    }
    for (const std::string& rate : rates) {
      options.updatesPerSecond = std::atof(rate.c_str());
      const gxtest::ClockFigures figures = gxtest::measureAudioClock(options);
      if (!figures.ran) {
        std::printf("clock: backend=%s no output device\n", name.c_str());
        break;
      }
      std::printf("clock: %s\n", figures.line().c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
