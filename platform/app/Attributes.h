#pragma once
// The window and rendering-context attributes the program entry fills before
// it asks the application for its window. Unset optional values let the
// platform choose.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct ContextAttributes {
  bool hardware = true;
  std::string type;  // empty: the platform chooses (always OpenGL here)
  bool depth = true;
  bool stencil = true;
  int32_t colorDepth = 32;
  int32_t antialiasing = 0;
  int32_t background = 0;
  bool vsync = false;
};

struct WindowAttributes {
  int32_t width = 1280;
  int32_t height = 720;
  std::string title;
  bool resizable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool minimized = false;
  bool hidden = false;
  bool borderless = false;
  bool alwaysOnTop = false;
  bool allowHighDPI = false;
  std::optional<double> frameRate;
  std::optional<int32_t> x;
  std::optional<int32_t> y;
  ContextAttributes context;
};

}  // namespace platform
