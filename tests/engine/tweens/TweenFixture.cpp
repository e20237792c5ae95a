/*
 * Boots the tween engine around each test and gives it a fresh manager, which the tests advance by
 * hand in fixed steps. Teardown undoes this in reverse, emptying and destroying the manager before
 * the tweens and then the core are reset. The callback helpers write into variables owned by the
 * test.
 */
#include "TweenFixture.h"

#include <cmath>

#include "engine/tweens/Boot.h"
#include "runtime/Error.h"

namespace gxtest {

void TweenTest::SetUp() {
  CoreTest::SetUp();
  gx::bootTweens();
  manager = rt::New<gx::GxTweenManager>();
}

void TweenTest::TearDown() {
  manager->clear();
  manager->destroy();
  manager = nullptr;
  gx::resetTweens();
  CoreTest::TearDown();
}

void TweenTest::run(int n, double dt) {
  for (int i = 0; i < n; ++i) manager->update(dt);
}

rt::Ref<rt::Record> opts(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
  auto r = rt::newRecord();
  for (auto& [k, v] : fields) r->set(k, v);
  return r;
}

rt::Value logTo(Log& log, std::string entry) {
  // The log is held by reference and must outlive the callback; the entry is copied.
  return rt::Value(rt::fn([&log, entry](rt::Args) {
    log.push_back(entry);
    return rt::Value();
  }));
}

rt::Value counter(int& calls) {
  return rt::Value(rt::fn([&calls](rt::Args) {
    ++calls;
    return rt::Value();
  }));
}

std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const rt::Error& e) {
    return e.what();
  }
  // Reached only when nothing was thrown.
  return "";
}

void Thing::construct(double x0) {
  gx::GxBasic::construct();
  x = x0;
  notANumber = std::nan("");
  scale = rt::New<gx::GxPoint>(1.0, 1.0);
}

GX_DEFINE_CLASS(Thing, "test.tweens.Thing") {
  c.field("x", &Thing::x, &Thing::set_x)
      .field("y", &Thing::y, &Thing::set_y)
      .field("notANumber", &Thing::notANumber)
      .field("scale", &Thing::scale);
}

}  // namespace gxtest
