#pragma once
// The judging tests: a play state with its real miss handling and replay
// look-ups, a script stand-in that answers its reads from a table (and
// records them and die), stand-ins for the overlays the play state opens
// by name, key events, and notes whose timing flags the test sets (nothing
// updates them unless the test runs frames).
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
  void construct() { game::PlayState::construct(); }
};

// Its reads are recorded ("get name:type") and answered from vars as the
// host converts a global read by name.
class ScriptVars : public LuaProbe {
  GX_CLASS(ScriptVars, LuaProbe)
 public:
  std::map<std::string, rt::Value> vars;
  void construct() {}
  void die() override { calls.push_back("die"); }

 protected:
  double number(const char* name) override { return globalNumber(read(name, "float")); }
  bool flag(const char* name) override { return globalFlag(read(name, "bool")); }

 private:
  rt::Value read(const std::string& name, const char* type);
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
