#pragma once
// The unhandled-error path: an error that no code handles ends the program with
// a message box captioned "Error" that shows the error's text, and exit code -1.
#include <functional>
#include <string>

namespace rt {

// The platform layer installs a message box; the default writes to stderr.
using FatalHandler = std::function<void(const std::string& caption, const std::string& text)>;
void setFatalHandler(FatalHandler handler);
void reportFatal(const std::string& text);

// Runs body; any escaping error is reported and gives -1.
int runGuarded(const std::function<int()>& body);

}  // namespace rt
