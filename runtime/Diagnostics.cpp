#include "runtime/Diagnostics.h"

#include <cstdio>
#include <cstring>
#include <string>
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
  // Lines are written from per-frame paths too (a singer's "dance"): a short
  // one is put together on the stack, so writing it allocates nothing.
  char number[16];
  const int digits = std::snprintf(number, sizeof number, "%d", line);
  const std::string_view parts[] = {f, ":", std::string_view(number, size_t(digits)), ": ", message};
  size_t length = 0;
  for (std::string_view p : parts) length += p.size();
  char small[256];
  std::string large;
  char* out = small;
  if (length > sizeof small) {
    large.resize(length);
    out = large.data();
  }
  size_t at = 0;
  for (std::string_view p : parts) {
    std::memcpy(out + at, p.data(), p.size());
    at += p.size();
  }
  const std::string_view text(out, length);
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
