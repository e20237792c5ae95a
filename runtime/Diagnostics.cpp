#include "runtime/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace rt {
namespace {
std::mutex& traceMutex() {
  static std::mutex m;
  return m;
}
TraceSink& sink() {
  static TraceSink s;
  return s;
}
}  // namespace

void trace(const char* file, int line, std::string_view message) {
  std::string_view f(file ? file : "?");
  if (auto slash = f.find_last_of("/\\"); slash != std::string_view::npos) f = f.substr(slash + 1);
  std::string text;
  text.reserve(f.size() + message.size() + 16);
  text.append(f).append(":").append(std::to_string(line)).append(": ").append(message);
  std::lock_guard lock(traceMutex());
  if (sink()) {
    sink()(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void setTraceSink(TraceSink s) {
  std::lock_guard lock(traceMutex());
  sink() = std::move(s);
}

}  // namespace rt
