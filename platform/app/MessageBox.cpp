#include "platform/app/MessageBox.h"

#include <SDL.h>

#include <cstdlib>

#include "runtime/Fatal.h"

namespace platform {

bool showErrorBox(const std::string& caption, const std::string& text) {
#ifndef _WIN32
  // Without a display SDL would only fail after probing; stderr has the text.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

void installFatalMessageBox(ErrorBox box) {
  rt::setFatalHandler([box = std::move(box)](const std::string& caption, const std::string& text) {
    if (box) box(caption, text);
  });
}

}  // namespace platform
