/*
 * Prepares the engine for animation tests and builds sprites whose frames are 4 x 4 cells in a row
 * on one small graphic. SetUp boots the layers and clears leftover state before a test, and
 * TearDown clears it again in the opposite order. A test then makes a sprite, calls record() on
 * its controller, and reads the collected callbacks and the shown frame.
 */
#include "tests/engine/render/AnimationFixture.h"

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"

namespace gxtest {

void AnimationTest::SetUp() {
  // This runs before every test, so the boot functions must bear being called repeatedly.
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootGraphics();
  gx::bootRender();
  gx::resetFacade();
  gx::resetGraphics();
  gx::resetRender();
  // A fixed seed makes the entries picked at random repeat from run to run.
  gx::GxG::random->set_initialSeed(12345);
}

void AnimationTest::TearDown() {
  gx::resetRender();
  gx::resetGraphics();
  gx::resetFacade();
}

rt::Ref<gx::GxFramesCollection> AnimationTest::collection(const std::vector<std::string>& names) {
  // One cell more than there are names keeps the width above zero even for an empty list: two
  // names give 12 pixels, none gives 4.
  auto g = gx::BitmapFrontEnd::instance()->create(4 * int32_t(names.size() + 1), 4, -1, true);
  auto c = rt::New<gx::GxFramesCollection>(g.get(), gx::GxFrameCollectionType::USER("test"));
  double x = 0;
  for (const std::string& n : names) {
    c->addAtlasFrame(gx::GxRect::get(x, 0, 4, 4), gx::GxPoint::get(4, 4), gx::GxPoint::get(0, 0), n);
    x += 4;
  }
  return c;
}

rt::Ref<gx::GxFramesCollection> AnimationTest::collection(int32_t count) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) names.push_back("f" + std::to_string(i));
  return collection(names);
}

rt::Ref<gx::GxSprite> AnimationTest::sprite(const std::vector<std::string>& names) {
  auto s = rt::New<gx::GxSprite>();
  s->set_frames(collection(names));
  return s;
}

rt::Ref<gx::GxSprite> AnimationTest::sprite(int32_t count) {
  auto s = rt::New<gx::GxSprite>();
  s->set_frames(collection(count));
  return s;
}

void AnimationTest::record(gx::GxAnimationController& c) {
  // The callbacks capture this fixture, so the controller must not call them once the test object
  // is gone.
  c.finishCallback = rt::fn([this](rt::Args a) {
    finishes.push_back(a[0].isNull() ? std::nullopt : std::optional<std::string>(a[0].asString()));
    return rt::Value();
  });
  c.callback = rt::fn([this](rt::Args a) {
    frameCalls.push_back({a[0].isNull() ? std::nullopt : std::optional<std::string>(a[0].asString()), a[1].asInt(),
                          a[2].asInt()});
    return rt::Value();
  });
}

int32_t AnimationTest::shown(const gx::GxSprite& s) {
  if (!s.frames || !s.frame) return -1;
  return s.frames->getFrameIndex(s.frame);
}

std::vector<int32_t> AnimationTest::ints(const rt::Ref<rt::Array>& a) {
  // Reads the stored items only, so a live view, which keeps none of its own, would come out
  // empty; a null array also gives an empty list.
  std::vector<int32_t> out;
  if (a)
    for (const auto& v : a->items) out.push_back(v.asInt());
  return out;
}

rt::Ref<rt::Array> AnimationTest::list(std::initializer_list<int32_t> v) {
  auto a = rt::newArray();
  for (int32_t i : v) a->push(i);
  return a;
}

}  // namespace gxtest
