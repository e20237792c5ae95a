/*
 * Routes a trace to the installed trace function, or else formats it as one line for the sink or
 * standard output. trace() writes directly when nothing is installed, while traceValue() goes
 * through a function object in both cases. One mutex guards the installed function; another guards
 * the sink and the output, so lines written here by different threads do not mix.
 */
#include "runtime/Diagnostics.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <mutex>

#include "runtime/Numbers.h"
#include "runtime/TraceFunction.h"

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

// The installed trace function, null while the default one is. Never freed:
// a trace from a static destructor still finds it.
struct Installed {
  std::mutex mutex;
  Ref<Function> function;
};
Installed& installed() {
  static Installed* i = new Installed();
  return *i;
}
// Returns a counted copy made under the lock. The caller invokes it after the lock is released, so
// a trace function may itself call setTraceFunction(), and replacing it does not destroy it
// mid-call.
Ref<Function> installedFunction() {
  Installed& i = installed();
  std::lock_guard lock(i.mutex);
  return i.function;
}

void writeLine(std::string_view f, int line, std::string_view message) {
  // Lines are written from per-frame paths too (a singer's "dance"): a short
  // one is put together on the stack, so writing it allocates nothing.
  char number[16];
  // The longest int, "-2147483648", takes 11 characters plus the terminator, so 16 bytes never
  // truncate and the returned count is the true length.
  const int digits = std::snprintf(number, sizeof number, "%d", line);
  const std::string_view parts[] = {f, ":", std::string_view(number, size_t(digits)), ": ", message};
  size_t length = 0;
  for (std::string_view p : parts) length += p.size();
  char small[256];
  std::string large;
  char* out = small;
  // A line of exactly 256 bytes still fits the stack buffer, since the text carries its length and
  // needs no terminator.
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
  // Held while the sink runs: a sink must not call setTraceSink() or write another line through
  // here, as this mutex is not recursive.
  std::lock_guard lock(traceMutex());
  if (sink()) {
    sink()(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

// The default trace function's body: the position's file and line, the value,
// then the extra values.
Value writeTraceValue(Args args) {
  const Value& value = arg(args, 0);
  auto* position = arg(args, 1).as<Record>();
  std::string text = value.toString();
  if (position) {
    if (auto* extra = position->get("customParams").as<Array>())
      for (const Value& v : extra->values()) text += ", " + v.toString();
  }
  const std::string file = position ? position->get("fileName").toString() : std::string("?");
  const int line = position ? toInt32(position->get("lineNumber").asNumber()) : 0;
  writeLine(file, line, text);
  return Value();
}

const Ref<Function>& defaultFunction() {
  static Ref<Function>* f = new Ref<Function>(fn(writeTraceValue));
  return *f;
}

// Both separators count, so "src/ui\Menu.cpp" gives "Menu.cpp"; a null file gives "?".
std::string_view baseName(const char* file) {
  std::string_view f(file ? file : "?");
  if (auto slash = f.find_last_of("/\\"); slash != std::string_view::npos) f = f.substr(slash + 1);
  return f;
}
}  // namespace

Ref<Function> traceFunction() {
  Ref<Function> f = installedFunction();
  return f ? f : defaultFunction();
}

void setTraceFunction(Ref<Function> f) {
  // Reinstalling the default is stored as null, which keeps trace() on its direct path without
  // building a position record.
  if (f.get() == defaultFunction().get()) f = nullptr;
  Installed& i = installed();
  std::lock_guard lock(i.mutex);
  i.function = std::move(f);
}

Ref<Record> tracePosition(std::string_view fileName, int32_t lineNumber, Value customParams) {
  Ref<Record> r = newRecord();
  r->set("fileName", Value(fileName));
  r->set("lineNumber", Value(lineNumber));
  r->set("customParams", std::move(customParams));
  return r;
}

void traceValue(const Value& value, const Value& position) {
  const Value args[] = {value, position};
  traceFunction()->call(args);
}

void trace(const char* file, int line, std::string_view message) {
  const std::string_view f = baseName(file);
  if (Ref<Function> custom = installedFunction()) {
    const Value args[] = {Value(message), Value(tracePosition(f, line))};
    custom->call(args);
    return;
  }
  writeLine(f, line, message);
}

void setTraceSink(TraceSink s) {
  std::lock_guard lock(traceMutex());
  sink() = std::move(s);
}

}  // namespace rt
