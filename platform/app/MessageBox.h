#pragma once
// The message box of unhandled errors.
#include <functional>
#include <string>

namespace platform {

// Shows a modal error box; false when none could be shown (no display, or
// the system refused).
bool showErrorBox(const std::string& caption, const std::string& text);

// Installs the box as the runtime's fatal-error handler. The runtime has
// already written the text to stderr, so a failed box loses nothing. Tests
// pass a stand-in instead of the real box.
using ErrorBox = std::function<bool(const std::string& caption, const std::string& text)>;
void installFatalMessageBox(ErrorBox box = showErrorBox);

}  // namespace platform
