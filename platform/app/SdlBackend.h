#pragma once
// The real window: SDL2 with an OpenGL 3.3 core context through libepoxy.
#include "platform/app/Backend.h"

struct SDL_Window;

namespace platform {

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void openWindow(const WindowAttributes& attributes) override;
  ContextInfo contextInfo() const override { return info_; }
  void pollEvents(std::vector<OsEvent>& out) override;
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
  void alert(const std::string& message, const std::string& title) override;

 private:
  void close();
  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ContextInfo info_;
};

}  // namespace platform
