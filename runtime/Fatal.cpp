/*
 * Turns an exception escaping a program body into a line on stderr, a call to the handler if one
 * is set, and the result -1.
 */
#include "runtime/Fatal.h"

#include <cstdio>
#include <exception>

#include "runtime/Error.h"

namespace rt {
namespace {
FatalHandler& handler() {
  static FatalHandler h;
  return h;
}
}  // namespace

void setFatalHandler(FatalHandler h) { handler() = std::move(h); }

void reportFatal(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
  std::fflush(stderr);
  if (handler()) handler()("Error", text);
}

int runGuarded(const std::function<int()>& body) {
  // Error derives from std::exception, so its handler must come before the general one to be
  // reached.
  try {
    return body();
  } catch (const Error& e) {
    reportFatal(e.value().toString());
  } catch (const std::exception& e) {
    reportFatal(e.what());
  } catch (...) {
    reportFatal("Unknown error");
  }
  return -1;
}

}  // namespace rt
