/*
 * Boots the classes, then starts a headless application with a window and stage for each test, and
 * drops them afterwards.
 */
#include "StageFixture.h"

#include "platform/app/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"

namespace gxtest {

GX_DEFINE_CLASS(Box, "test.Box") {}

void StageTest::SetUp() {
  platform::bootGeom();
  platform::bootApp();
  platform::bootDisplay();
  app = platform::Application::createHeadless();
  platform::WindowAttributes attributes;
  attributes.title = "test";
  app->createWindow(attributes);
  // Starting the library comes before asking for its current root.
  stage = platform::Lib::start(app);
  root = platform::Lib::get_current();
}

void StageTest::TearDown() {
  // The library is reset while the application and stage are still held here.
  platform::Lib::reset();
  root = nullptr;
  stage = nullptr;
  app = nullptr;
}

rt::Ref<rt::Function> StageTest::logger(std::string text) {
  return rt::fn([this, text](rt::Args) {
    log.push_back(text);
    return rt::Value();
  });
}

rt::Ref<Box> box(double x, double y, double w, double h, std::string name) {
  auto b = rt::New<Box>(w, h, std::move(name));
  b->x = x;
  b->y = y;
  return b;
}

}  // namespace gxtest
