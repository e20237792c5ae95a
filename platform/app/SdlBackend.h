#pragma once
// The real window: SDL2 with an OpenGL 3.3 core context through libepoxy.
// Every failure to open it raises rt::Error "cannot open a window: " and the
// reason (SDL's text where SDL gave one).
#include <functional>

#include "platform/app/Backend.h"
#include "platform/app/OwnerThread.h"
#include "platform/app/SdlControllers.h"
#include "platform/app/SdlEventTranslator.h"

struct SDL_Window;

namespace platform {

class SdlBackend final : public Backend, public ControllerSource {
 public:
  // Makes the OpenGL context of a window (SDL_GL_CreateContext unless a test
  // replaces it); null is a refusal, with SDL's error text saying why.
  using ContextFactory = std::function<void*(SDL_Window* window)>;

  SdlBackend() = default;
  explicit SdlBackend(ContextFactory createContext) : createContext_(std::move(createContext)) {}
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void openWindow(const WindowAttributes& attributes) override;
  ContextInfo contextInfo() const override { return info_; }
  // Events carry SDL's time stamp (whole ms since SDL started).
  void pollEvents(std::vector<OsEvent>& out) override;
  double backendClockMs() const override;
  // The controller events read by the last pollEvents.
  void pollControllers(std::vector<ControllerEvent>& out) override;
  void swap() override;
  Size drawableSize() const override;
  Size windowSize() const override;
  void setWindowSize(int32_t width, int32_t height) override;
  int32_t windowX() const override;
  int32_t windowY() const override;
  void setWindowPosition(int32_t x, int32_t y) override;
  void setTitle(const std::string& title) override;
  void setFullScreen(bool on) override;
  DisplayModeInfo displayMode() const override;
  void setCursorVisible(bool visible) override;
  void setTextInput(bool on) override;
  bool hasTouchDevice() const override;
  bool alert(const std::string& message, const std::string& title) override;

 private:
  void initVideo();
  void makeContext();
  // Closes what was opened and raises "cannot open a window: " + reason.
  [[noreturn]] void refuse(const std::string& reason);
  void close();
  ContextFactory createContext_;
  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  OwnerThread contextOwner_;  // the thread that made the context current
  ContextInfo info_;
  SdlEventTranslator translator_;
  SdlControllers controllers_;
  std::vector<ControllerEvent> controllerEvents_;
};

}  // namespace platform
