#pragma once
// The judging tests: a play state that keeps its real miss handling and
// replay look-ups (and records the lanes it misses), a script stand-in that
// answers getVar from a table and records die, stand-ins for the overlays
// the play state opens by name, key events, and notes whose timing flags the
// test sets (nothing updates them unless the test runs frames).
#include <map>
#include <string>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/core/GxSubState.h"
#include "platform/display/InputEvents.h"
#include "tests/game/play/PlayProbe.h"

namespace gametest {

class HitState : public game::PlayState {
  GX_CLASS(HitState, game::PlayState)
 public:
  std::vector<int32_t> missed;
  void construct() { game::PlayState::construct(); }
  void noteMiss(int32_t direction, rt::Ref<game::Note> note) override {
    missed.push_back(direction);
    game::PlayState::noteMiss(direction, std::move(note));
  }
};

class ScriptVars : public LuaProbe {
  GX_CLASS(ScriptVars, LuaProbe)
 public:
  std::map<std::string, rt::Value> vars;
  void construct() {}
  rt::Value getVar(const std::string& name, const std::string& type);
  void die() { calls.push_back("die"); }
};

// Registered under the overlays' names ("game.screens.*") when a test first
// makes one; each keeps the position it was given.
class FakeOverlay : public gx::GxSubState {
  GX_CLASS(FakeOverlay, gx::GxSubState)
 public:
  double atX = 0, atY = 0;
  void construct(double x = 0, double y = 0);
};
class FakeGameOver : public FakeOverlay {
  GX_CLASS(FakeGameOver, FakeOverlay)
 public:
  void construct(double x = 0, double y = 0) { FakeOverlay::construct(x, y); }
};
class FakeChartEditor : public gx::GxState {
  GX_CLASS(FakeChartEditor, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};
class FakeFreeplay : public gx::GxState {
  GX_CLASS(FakeFreeplay, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};

class HitTest : public PlayProbeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A bare judging state (no stage), with strums, a HUD camera and player one's controls.
  rt::Ref<HitState> plain();
  // A note of the judging state, hittable as asked.
  rt::Ref<game::Note> note(double time, int32_t lane, bool mustPress = true, bool canBeHit = true,
                           rt::Ref<game::Note> prev = nullptr, bool sustain = false);
  rt::Ref<platform::KeyboardEvent> keyEvent(bool down, int32_t keyCode) const;
  void down(int32_t keyCode) { play->handleInput(keyEvent(true, keyCode)); }
  void up(int32_t keyCode) { play->releaseInput(keyEvent(false, keyCode)); }
  // A replay being played back, with its notes, judgements and safe frames.
  void playBack(const std::string& notesJson, const std::string& judgementsJson, int32_t sf = 10);
  // Sprites among the state's members with the image key (Paths::image), in member order.
  std::vector<gx::GxSprite*> shown(const std::string& imageKey);
  std::vector<gx::GxText*> texts();

  rt::Ref<HitState> play;
};

}  // namespace gametest
