/*
 * Requests the class objects of four platform classes and discards the results.
 */
#include "platform/app/Boot.h"

#include "platform/app/Application.h"

namespace platform {

void bootApp() {
  (void)DisplayMode::staticClass();
  (void)RenderContext::staticClass();
  (void)Window::staticClass();
  (void)Application::staticClass();
}

}  // namespace platform
