/*
 * Forwards window requests to the attached Backend and describes the window, its render context
 * and the display mode to the runtime. Position, size and display mode are asked of the backend at
 * each read, while title, fullscreen and text input are read back from fields kept here. With no
 * backend attached, position and size read as 0 and setters change at most those fields.
 */
#include "platform/app/Window.h"

namespace platform {

// Needs a non-null backend, which is used at once. The context is a snapshot in a new object, so a
// reference taken before a second attach keeps the old values.
void Window::attach(Backend* backend, const WindowAttributes& attributes) {
  backend_ = backend;
  title_ = attributes.title;
  fullscreen_ = attributes.fullscreen;
  ContextInfo info = backend->contextInfo();
  context = rt::New<RenderContext>();
  context->type = info.type;
  context->version = info.version;
  context->major = info.major;
  context->minor = info.minor;
  context->core = info.core;
}

int32_t Window::get_x() const { return backend_ ? backend_->windowX() : 0; }
int32_t Window::get_y() const { return backend_ ? backend_->windowY() : 0; }

// The backend moves both coordinates together, so the current y is read back and passed along. The
// result is the requested v, not the position the window ended up at.
int32_t Window::set_x(int32_t v) {
  if (backend_) backend_->setWindowPosition(v, backend_->windowY());
  return v;
}

int32_t Window::set_y(int32_t v) {
  if (backend_) backend_->setWindowPosition(backend_->windowX(), v);
  return v;
}

int32_t Window::get_width() const { return backend_ ? backend_->windowSize().width : 0; }
int32_t Window::get_height() const { return backend_ ? backend_->windowSize().height : 0; }

std::string Window::set_title(std::string v) {
  title_ = v;
  if (backend_) backend_->setTitle(title_);
  return v;
}

// Builds a new object at each call; writing to its fields does not change the display.
rt::Ref<DisplayMode> Window::get_displayMode() const {
  DisplayModeInfo m = backend_ ? backend_->displayMode() : DisplayModeInfo{};
  return rt::New<DisplayMode>(m.width, m.height, m.refreshRate);
}

// The backend hears only of a change, and the field takes v without asking what came of the
// request.
bool Window::set_fullscreen(bool v) {
  if (v != fullscreen_ && backend_) backend_->setFullScreen(v);
  fullscreen_ = v;
  return v;
}

bool Window::set_textInputEnabled(bool v) {
  if (v != textInput_ && backend_) backend_->setTextInput(v);
  textInput_ = v;
  return v;
}

// Both sizes must be positive: resize(0, 600) changes nothing, not even the height.
void Window::resize(int32_t width, int32_t height) {
  if (backend_ && width > 0 && height > 0) backend_->setWindowSize(width, height);
}

void Window::move(int32_t x, int32_t y) {
  if (backend_) backend_->setWindowPosition(x, y);
}

bool Window::alert(std::string message, std::string title) { return backend_ && backend_->alert(message, title); }

void Window::notifyFocus(bool focused) {
  rt::Value arg(focused);
  // A listener may add another while it runs, which can move the vector's storage. The index and
  // the copied reference stay valid then, and the added listener is called in this same round.
  for (size_t i = 0; i < focusListeners_.size(); ++i) {
    rt::Ref<rt::Function> f = focusListeners_[i];
    f->call(rt::Args(&arg, 1));
  }
}

GX_DEFINE_CLASS(DisplayMode, "platkit.ui.DisplayMode") {
  c.field("width", &DisplayMode::width)
      .field("height", &DisplayMode::height)
      .field("refreshRate", &DisplayMode::refreshRate)
      .constructor<int32_t, int32_t, int32_t>();
}

GX_DEFINE_CLASS(RenderContext, "platkit.graphics.RenderContext") {
  c.field("type", &RenderContext::type)
      .field("version", &RenderContext::version)
      .field("major", &RenderContext::major)
      .field("minor", &RenderContext::minor)
      .field("core", &RenderContext::core);
}

GX_DEFINE_CLASS(Window, "platkit.ui.Window") {
  c.field("context", &Window::context)
      .property("x", &Window::get_x, &Window::set_x)
      .property("y", &Window::get_y, &Window::set_y)
      .property("width", &Window::get_width)
      .property("height", &Window::get_height)
      .property("title", &Window::get_title, &Window::set_title)
      .property("displayMode", &Window::get_displayMode)
      .property("fullscreen", &Window::get_fullscreen, &Window::set_fullscreen)
      .property("textInputEnabled", &Window::get_textInputEnabled, &Window::set_textInputEnabled)
      .method("resize", &Window::resize)
      .method("move", &Window::move)
      .method("alert", &Window::alert, {rt::Value(), rt::Value("")});
}

}  // namespace platform
