#pragma once
// The application's window as the program sees it: position, size, title,
// the mode of the display it is on, its render context and message boxes.
// Every value is read from the backend when asked, so it is always current.
#include <vector>

#include "platform/app/Backend.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class DisplayMode : public rt::Object {
  GX_CLASS(DisplayMode, rt::Object)
 public:
  int32_t width = 0;
  int32_t height = 0;
  int32_t refreshRate = 0;
  void construct(int32_t w = 0, int32_t h = 0, int32_t rate = 0) { width = w, height = h, refreshRate = rate; }
};

class RenderContext : public rt::Object {
  GX_CLASS(RenderContext, rt::Object)
 public:
  std::string type = "opengl";
  std::string version;
  int32_t major = 0;
  int32_t minor = 0;
  bool core = false;
  void construct() {}
};

class Window : public rt::Object {
  GX_CLASS(Window, rt::Object)
 public:
  rt::Ref<RenderContext> context;

  void construct() {}
  // The application binds and unbinds its backend; a window outliving its
  // application answers zeros and ignores requests.
  void attach(Backend* backend, const WindowAttributes& attributes);
  void detach() { backend_ = nullptr; }

  int32_t get_x() const;
  int32_t set_x(int32_t v);
  int32_t get_y() const;
  int32_t set_y(int32_t v);
  int32_t get_width() const;
  int32_t get_height() const;
  const std::string& get_title() const { return title_; }
  std::string set_title(std::string v);
  rt::Ref<DisplayMode> get_displayMode() const;
  bool get_fullscreen() const { return fullscreen_; }
  bool set_fullscreen(bool v);
  bool get_textInputEnabled() const { return textInput_; }
  bool set_textInputEnabled(bool v);

  void resize(int32_t width, int32_t height);
  void move(int32_t x, int32_t y);
  // A message box; false when none could be shown (or there is no window).
  bool alert(std::string message, std::string title);

  // Focus listeners get true on focus, false on its loss, in the order added.
  void addFocusListener(const rt::Ref<rt::Function>& listener) { focusListeners_.push_back(listener); }
  void notifyFocus(bool focused);

 private:
  Backend* backend_ = nullptr;
  std::string title_;
  bool fullscreen_ = false;
  bool textInput_ = false;
  std::vector<rt::Ref<rt::Function>> focusListeners_;
};

}  // namespace platform
