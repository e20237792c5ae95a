// Two runs with fresh objects, the same seed and the same input script give
// the same per-step snapshots: press states, mouse position, random draws
// and timer calls.
#include <gtest/gtest.h>

#include <array>

#include "CoreFixture.h"
#include "InputFakes.h"
#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/math/GxRandom.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"

using gx::GxG;
using rt::Ref;
using rt::Value;

namespace {

struct Snapshot {
  std::array<int32_t, 4> keys{};
  int32_t mouseX = 0, mouseY = 0, button = 0;
  double draw = 0;
  int timerCalls = 0;
  bool operator==(const Snapshot&) const = default;
};

struct Run {
  gxtest::FakeKeys* keys = nullptr;
  gxtest::FakeMouse* mouse = nullptr;
  int timerCalls = 0;
  double lastDraw = 0;
};

// Draws a number, reads the managers and starts a timer on every fresh press.
class ScriptedState : public gx::GxSubState {
  GX_CLASS(ScriptedState, gx::GxSubState)
 public:
  Run* run = nullptr;
  void construct(Run* r) {
    gx::GxSubState::construct();
    run = r;
  }
  void update(double elapsed) override {
    run->lastDraw = GxG::random->float_();
    for (size_t k = 0; k < run->keys->current.size(); ++k) {
      if (run->keys->current[k] != 2) continue;
      Run* r = run;
      rt::New<gx::GxTimer>()->start(0.05 * double(k + 1) + GxG::random->float_(0, 0.1), rt::fn([r](rt::Args) {
                                      ++r->timerCalls;
                                      return Value();
                                    }),
                                    2);
    }
    if (run->mouse->button == 2) run->lastDraw += GxG::random->int_(0, 1000);
    gx::GxSubState::update(elapsed);
  }
};

// The scripted input of step i.
void script(int i, gxtest::FakeKeys& keys, gxtest::FakeMouse& mouse) {
  if (i % 17 == 3) keys.press((i / 17) % 4);
  if (i % 17 == 11) keys.release((i / 17) % 4);
  if (i % 23 == 5) keys.press((i / 23 + 1) % 4);
  if (i % 23 == 19) keys.release((i / 23 + 1) % 4);
  if (i % 5 == 0) mouse.moveTo((i * 37) % 1280, (i * 13) % 720);
  if (i % 40 == 10) mouse.pendingPress = true;
  if (i % 40 == 25) mouse.pendingRelease = true;
}

std::vector<Snapshot> runOnce(int32_t seed) {
  GxG::random = rt::New<gx::GxRandom>(seed);
  GxG::inputs = rt::New<gx::InputFrontEnd>();
  GxG::plugins = rt::New<gx::PluginFrontEnd>();
  Run run;
  auto keys = rt::New<gxtest::FakeKeys>();
  auto mouse = rt::New<gxtest::FakeMouse>();
  run.keys = keys.get();
  run.mouse = mouse.get();
  GxG::inputs->add(keys);
  GxG::inputs->add(mouse);
  auto state = rt::New<ScriptedState>(&run);
  state->create();
  auto overlay = rt::New<ScriptedState>(&run);
  const double dt = 1.0 / 120;
  std::vector<Snapshot> out;
  for (int i = 0; i < 300; ++i) {
    script(i, *keys, *mouse);
    if (i == 150) state->openSubState(overlay);  // resets the inputs when it opens
    if (i == 220) overlay->close();
    GxG::inputs->update();
    GxG::plugins->update(dt);
    state->tryUpdate(dt);
    out.push_back({keys->current, mouse->x, mouse->y, mouse->button, run.lastDraw, run.timerCalls});
  }
  state->destroy();
  overlay->destroy();
  GxG::plugins->list[0]->destroy();
  GxG::plugins = nullptr;
  gx::GxTimer::globalManager = nullptr;
  return out;
}

class Determinism : public gxtest::CoreTest {};

}  // namespace

GX_DEFINE_CLASS(ScriptedState, "fx.ScriptedState") {}

TEST_F(Determinism, SameSeedAndScriptGiveTheSameSteps) {
  const std::vector<Snapshot> first = runOnce(12345);
  const std::vector<Snapshot> second = runOnce(12345);
  ASSERT_EQ(first.size(), 300u);
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "step " << i;
  // The run exercised what it compares: timers fired, keys and the button
  // were pressed, the draws vary, and the overlay's reset cleared the keys.
  EXPECT_GT(first.back().timerCalls, 10);
  bool pressed = false, buttonPressed = false;
  for (const auto& s : first) {
    for (int32_t k : s.keys) pressed |= k == 2;
    buttonPressed |= s.button == 2;
  }
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(buttonPressed);
  EXPECT_NE(first[10].draw, first[11].draw);
  // Another seed gives other draws.
  const std::vector<Snapshot> other = runOnce(54321);
  EXPECT_NE(other[0].draw, first[0].draw);
}
