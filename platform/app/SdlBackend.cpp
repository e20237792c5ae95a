#include "platform/app/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Error.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens a system-bus connection while starting video and this SDL never
// frees it; the leak checker of sanitizer builds is told so here, next to the
// code that causes it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace platform {
namespace {

uint32_t windowFlags(const WindowAttributes& a) {
  uint32_t f = SDL_WINDOW_OPENGL;
  if (a.resizable) f |= SDL_WINDOW_RESIZABLE;
  if (a.fullscreen) f |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (a.maximized) f |= SDL_WINDOW_MAXIMIZED;
  if (a.minimized) f |= SDL_WINDOW_MINIMIZED;
  if (a.hidden) f |= SDL_WINDOW_HIDDEN;
  if (a.borderless) f |= SDL_WINDOW_BORDERLESS;
  if (a.alwaysOnTop) f |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (a.allowHighDPI) f |= SDL_WINDOW_ALLOW_HIGHDPI;
  return f;
}

void setContextAttributes(const ContextAttributes& c) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, c.stencil ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, c.colorDepth >= 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, c.antialiasing > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, c.antialiasing > 0 ? c.antialiasing : 0);
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, c.hardware ? 1 : 0);
}

// Drivers that run without showing anything. SDL falls back to them when no
// display answers, and the program would then run with no window at all.
bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// SDL's drivers that show a window, as a list for its driver hint.
std::string displayDrivers() {
  // Wayland cannot connect without its runtime folder (or an absolute socket
  // path), and its library then prints an unrelated line about the folder.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  const bool waylandReachable = (runtimeDir && *runtimeDir) || (socket && socket[0] == '/');
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string_view driver = SDL_GetVideoDriver(i);
    if (showsNothing(driver) || (driver == "wayland" && !waylandReachable)) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

}  // namespace

SdlBackend::~SdlBackend() { close(); }

void SdlBackend::close() {
  controllers_.close();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also lets go of what SDL holds process-wide (its
  // system-bus connection, among others).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  context_ = nullptr;
  window_ = nullptr;
  initialised_ = false;
}

void SdlBackend::refuse(const std::string& reason) {
  close();
  throw rt::Error("cannot open a window: " + reason);
}

void SdlBackend::initVideo() {
  // A driver named by the user (SDL_VIDEODRIVER) is taken as asked.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool chosen = asked && *asked;
  // A touch also moves and clicks the mouse (what the menus read); a mouse
  // never makes touches. Both are SDL's defaults, set so no environment
  // changes them (the environment would outrank a plain hint).
  SDL_SetHintWithPriority(SDL_HINT_TOUCH_MOUSE_EVENTS, "1", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_TOUCH_EVENTS, "0", SDL_HINT_OVERRIDE);
  if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers().c_str());
  const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the next window chooses afresh
  if (failed != 0) {
    const std::string why = SDL_GetError();
    refuse(chosen ? why : "no display answered (SDL: " + why + ")");
  }
  initialised_ = true;
  if (!chosen && showsNothing(SDL_GetCurrentVideoDriver())) refuse("no display answered");
}

void SdlBackend::makeContext() {
  contextOwner_ = OwnerThread();
  context_ = createContext_ ? createContext_(window_) : SDL_GL_CreateContext(window_);
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0)
    refuse(std::string("the OpenGL 3.3 core context was refused (") + SDL_GetError() + ")");
  int version = epoxy_gl_version();
  int mask = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &mask);
  info_.major = version / 10;
  info_.minor = version % 10;
  info_.core = (mask & SDL_GL_CONTEXT_PROFILE_CORE) != 0;
  if (!epoxy_is_desktop_gl() || version < 33)
    refuse("OpenGL 3.3 or later is needed; the driver offers " + std::to_string(info_.major) + "." +
           std::to_string(info_.minor));
  if (auto* v = glGetString(GL_VERSION)) info_.version = reinterpret_cast<const char*>(v);
  if (auto* r = glGetString(GL_RENDERER)) info_.renderer = reinterpret_cast<const char*>(r);
}

void SdlBackend::openWindow(const WindowAttributes& a) {
  if (window_) throw rt::Error("The application already has a window");
  initVideo();
  setContextAttributes(a.context);
  int x = a.x ? *a.x : int(SDL_WINDOWPOS_CENTERED);
  int y = a.y ? *a.y : int(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(a.title.c_str(), x, y, a.width, a.height, windowFlags(a));
  if (!window_) refuse(SDL_GetError());
  makeContext();
  // Without vsync the loop paces itself; a driver that refuses is not fatal.
  SDL_GL_SetSwapInterval(a.context.vsync ? 1 : 0);
  // Text input only on request (SDL starts it by default on desktops).
  SDL_StopTextInput();
  // A system without controller support still runs, with no pads.
  controllers_.open();
}

void SdlBackend::pollEvents(std::vector<OsEvent>& out) {
  SDL_Event e;
  Size win = windowSize(), draw = drawableSize();
  while (SDL_PollEvent(&e)) {
    OsEvent o;
    if (translator_.translate(e, win, draw, o)) {
      o.osTimeMs = double(e.common.timestamp);
      out.push_back(std::move(o));
      continue;
    }
    ControllerEvent c;
    if (controllers_.translate(e, c)) controllerEvents_.push_back(std::move(c));
  }
}

double SdlBackend::backendClockMs() const { return double(SDL_GetTicks()); }

bool SdlBackend::hasTouchDevice() const {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

void SdlBackend::pollControllers(std::vector<ControllerEvent>& out) {
  for (auto& e : controllerEvents_) out.push_back(std::move(e));
  controllerEvents_.clear();
}

void SdlBackend::swap() {
  contextOwner_.check("SdlBackend::swap");
  if (window_) SDL_GL_SwapWindow(window_);
}

Size SdlBackend::drawableSize() const {
  Size s;
  if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

Size SdlBackend::windowSize() const {
  Size s;
  if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

void SdlBackend::setWindowSize(int32_t width, int32_t height) {
  if (window_) SDL_SetWindowSize(window_, width, height);
}

int32_t SdlBackend::windowX() const {
  int x = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, nullptr);
  return x;
}

int32_t SdlBackend::windowY() const {
  int y = 0;
  if (window_) SDL_GetWindowPosition(window_, nullptr, &y);
  return y;
}

void SdlBackend::setWindowPosition(int32_t x, int32_t y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

void SdlBackend::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlBackend::setFullScreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

DisplayModeInfo SdlBackend::displayMode() const {
  DisplayModeInfo info;
  SDL_DisplayMode mode;
  int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) {
    info.width = mode.w;
    info.height = mode.h;
    info.refreshRate = mode.refresh_rate;
  }
  return info;
}

void SdlBackend::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::setTextInput(bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool SdlBackend::alert(const std::string& message, const std::string& title) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) == 0;
}

}  // namespace platform
