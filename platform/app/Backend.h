#pragma once
// What the frame loop needs from the operating system: the window, its
// events, buffer swaps and a few window services. Two implementations: SDL
// (a real window with an OpenGL 3.3 core context) and headless (no window, no
// GL; tests script its events and size).
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/app/Attributes.h"
#include "platform/app/OsEvent.h"

namespace platform {

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Size&) const = default;
};

struct DisplayModeInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t refreshRate = 0;  // 0 when the system does not say
};

struct ContextInfo {
  std::string type = "opengl";
  int32_t major = 0;
  int32_t minor = 0;
  bool core = false;
  std::string version;
  std::string renderer;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the one window; failures raise rt::Error with the system's text.
  virtual void openWindow(const WindowAttributes& attributes) = 0;
  virtual ContextInfo contextInfo() const = 0;
  // Appends every pending event, in arrival order.
  virtual void pollEvents(std::vector<OsEvent>& out) = 0;
  // The clock of the events' osTimeMs now (NaN for a backend that gives none).
  virtual double backendClockMs() const { return std::numeric_limits<double>::quiet_NaN(); }
  virtual void swap() = 0;
  virtual Size drawableSize() const = 0;
  virtual Size windowSize() const = 0;
  virtual void setWindowSize(int32_t width, int32_t height) = 0;
  virtual int32_t windowX() const = 0;
  virtual int32_t windowY() const = 0;
  virtual void setWindowPosition(int32_t x, int32_t y) = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Desktop full screen on, or back to the window.
  virtual void setFullScreen(bool on) = 0;
  virtual DisplayModeInfo displayMode() const = 0;
  virtual void setCursorVisible(bool visible) = 0;
  virtual void setTextInput(bool on) = 0;
  // Whether the system reports a touch device.
  virtual bool hasTouchDevice() const = 0;
  // A message box with an OK button; false when none could be shown (no
  // message system), so the caller tells the player another way.
  virtual bool alert(const std::string& message, const std::string& title) = 0;
};

}  // namespace platform
