#pragma once
// The backend of tests: no window and no GL. The test queues events, sets the
// drawable size (as a user resizing the window would) and reads back what the
// program asked of the window.
#include <optional>
#include <utility>

#include "platform/app/Backend.h"
#include "platform/app/ControllerEvent.h"

namespace platform {

class HeadlessBackend final : public Backend, public ControllerSource {
 public:
  // Events delivered by the next poll, in this order.
  void queue(OsEvent event) { queue_.push_back(std::move(event)); }
  // timeMs: when the key moved, on the application's elapsedMs (unset: when
  // the frame takes it).
  void queueKey(OsEvent::Type type, int32_t scancode, int32_t keysym, uint16_t modifiers = 0, bool repeat = false,
                double timeMs = std::numeric_limits<double>::quiet_NaN());
  void queueMouse(OsEvent::Type type, double x, double y, uint8_t button = 0);
  // TouchDown, TouchMove or TouchUp of the touch point id, at (x, y) in
  // drawable pixels.
  void queueTouch(OsEvent::Type type, int32_t touchId, double x, double y);
  void queueWheel(int32_t wheelX, int32_t wheelY, bool flipped = false);
  void queueText(std::string text);
  void queueSimple(OsEvent::Type type);
  // A scripted game controller: plugged in (its device number is returned),
  // pulled out, an axis at SDL's raw value (-32768 to 32767; triggers 0 to
  // 32767), a button (0 to 14) down or up. Each arrives at the next poll.
  int32_t addController(std::optional<std::string> name);
  void removeController(int32_t device);
  void queueControllerAxis(int32_t device, int32_t axis, int32_t raw);
  void queueControllerButton(int32_t device, int32_t button, bool down);
  // The user resized the window to this drawable size.
  void setDrawableSize(int32_t width, int32_t height);
  void setDisplayMode(DisplayModeInfo mode) { mode_ = mode; }
  void setTouchDevice(bool present) { touchDevice_ = present; }

  bool cursorVisible() const { return cursorVisible_; }
  bool textInput() const { return textInput_; }
  bool fullScreen() const { return fullScreen_; }
  const std::string& title() const { return title_; }
  // (title, message) of every alert shown.
  const std::vector<std::pair<std::string, std::string>>& alerts() const { return alerts_; }
  // Off: a system without message boxes (no alert is shown or kept).
  void setAlertsShown(bool shown) { alertsShown_ = shown; }
  int32_t swaps() const { return swaps_; }

  void openWindow(const WindowAttributes& attributes) override;
  ContextInfo contextInfo() const override;
  void pollEvents(std::vector<OsEvent>& out) override;
  void pollControllers(std::vector<ControllerEvent>& out) override;
  void swap() override { ++swaps_; }
  Size drawableSize() const override { return fullScreen_ ? Size{mode_.width, mode_.height} : window_; }
  Size windowSize() const override { return drawableSize(); }
  void setWindowSize(int32_t width, int32_t height) override { window_ = {width, height}; }
  int32_t windowX() const override { return x_; }
  int32_t windowY() const override { return y_; }
  void setWindowPosition(int32_t x, int32_t y) override { x_ = x, y_ = y; }
  void setTitle(const std::string& title) override { title_ = title; }
  void setFullScreen(bool on) override { fullScreen_ = on; }
  DisplayModeInfo displayMode() const override { return mode_; }
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void setTextInput(bool on) override { textInput_ = on; }
  bool hasTouchDevice() const override { return touchDevice_; }
  bool alert(const std::string& message, const std::string& title) override {
    if (alertsShown_) alerts_.emplace_back(title, message);
    return alertsShown_;
  }

 private:
  std::vector<OsEvent> queue_;
  Size window_{1280, 720};
  DisplayModeInfo mode_{1920, 1080, 60};
  int32_t x_ = 0, y_ = 0;
  std::string title_;
  bool fullScreen_ = false;
  bool cursorVisible_ = true;
  bool textInput_ = false;
  bool touchDevice_ = false;
  int32_t swaps_ = 0;
  int32_t nextController_ = 0;
  std::vector<ControllerEvent> controllerQueue_;
  std::vector<std::pair<std::string, std::string>> alerts_;
  bool alertsShown_ = true;
};

}  // namespace platform
