#pragma once
// Probes for the play state's per-frame and intro tests: a play state that
// records its misses and answers replay look-ups from a list, a singer that
// records the animations it is asked for, a Lua script stand-in that records
// its hooks, and a fixture that builds the strum arrows and notes the
// tests need (the real arrows come with song generation).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/play/Boyfriend.h"
#include "game/play/Character.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

namespace gametest {

class ProbeState : public game::PlayState {
  GX_CLASS(ProbeState, game::PlayState)
 public:
  std::vector<int32_t> missed;      // lanes given to noteMiss
  std::vector<double> replayTimes;  // the times findByTime finds
  void construct() { game::PlayState::construct(); }
  void noteMiss(int32_t direction, rt::Ref<game::Note>) override { missed.push_back(direction); }
  rt::Value findByTime(double time) override;
};

class ProbeSinger : public game::Character {
  GX_CLASS(ProbeSinger, game::Character)
 public:
  std::vector<std::string> calls;  // "dance" or the animation ("!" when forced)
  void construct(std::string name = "dad") { game::Character::construct(0, 0, std::move(name)); }
  void dance() override { calls.push_back("dance"); }
  void playAnim(const std::string& name, bool force = false, bool = false, int32_t = 0) override {
    calls.push_back(force ? name + "!" : name);
    current = name;
  }
  std::string current;
};

class ProbeBoyfriend : public game::Boyfriend {
  GX_CLASS(ProbeBoyfriend, game::Boyfriend)
 public:
  std::vector<std::string> calls;
  void construct() { game::Boyfriend::construct(0, 0, "bf"); }
  void dance() override { calls.push_back("dance"); }
  void playAnim(const std::string& name, bool force = false, bool = false, int32_t = 0) override {
    calls.push_back(force ? name + "!" : name);
  }
};

class LuaProbe : public rt::Object {
  GX_CLASS(LuaProbe, rt::Object)
 public:
  std::vector<std::string> calls;  // "hook(arg,arg)" and "var=value"
  void construct() {}
  void executeState(const std::string& name, rt::Ref<rt::Array> args);
  void setVar(const std::string& name, const rt::Value& value);
};

class PlayProbeTest : public PlayTest {
 protected:
  void SetUp() override;
  // A probe state that has not been created: no stage, no characters.
  rt::Ref<ProbeState> bare();
  // Eight strum arrows at y 50 (the opponent's four first), with the
  // animations "static", "pressed" and "confirm" on one frame.
  void makeStrums(double y = 50);
  // A note in the state's notes group.
  rt::Ref<game::Note> addNote(double time, int32_t lane, bool mustPress, rt::Ref<game::Note> prev = nullptr,
                              bool sustain = false);

  // Steps 1/120-s frames until pred holds (at most limit); the frames taken.
  template <class P>
  int32_t stepUntil(P pred, int32_t limit = 2000) {
    for (int32_t i = 1; i <= limit; ++i) {
      frame(1000.0 / 120);
      if (pred()) return i;
    }
    return -1;
  }
  // The sounds started since the last call: "key@volume", keys from the list.
  std::vector<std::string> newSounds(const std::vector<std::string>& keys);
  // The same for sounds named by asset id, each reported under its label.
  std::vector<std::string> newSoundsOf(const std::vector<std::pair<std::string, std::string>>& ids);

  rt::Ref<ProbeState> state;
  rt::Ref<ProbeSinger> dad;
  rt::Ref<ProbeSinger> gf;
  rt::Ref<ProbeBoyfriend> bf;
  std::map<const void*, const void*> soundsSeen;  // front-end sound -> its kit sound
};

}  // namespace gametest
