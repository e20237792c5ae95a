#pragma once
// Probes for the play state's per-frame and intro tests: a play state that
// has not been created, a singer that records the animations it is asked
// for, a script stand-in that records its hooks and writes, and a fixture
// that builds the strum arrows and notes the tests need (the real arrows
// come with song generation) and reads the player's misses off the
// player's miss poses.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/play/Boyfriend.h"
#include "game/play/Character.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "game/play/SongScript.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

namespace gametest {

class ProbeState : public game::PlayState {
  GX_CLASS(ProbeState, game::PlayState)
 public:
  void construct() { game::PlayState::construct(); }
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

// A script that records its hooks ("hook(arg,arg)") and the globals written
// to it ("var=value"); its reads give 0 and false.
class LuaProbe : public rt::Object, public game::SongScript {
  GX_CLASS(LuaProbe, rt::Object)
 public:
  std::vector<std::string> calls;
  void construct() {}
  void start(const std::string& songFolder) override { hook("start", {rt::Value(songFolder)}); }
  void update(double elapsed) override { hook("update", {rt::Value(elapsed)}); }
  void stepHit(int32_t step) override { hook("stepHit", {rt::Value(step)}); }
  void beatHit(int32_t beat) override { hook("beatHit", {rt::Value(beat)}); }
  void keyPressed(int32_t lane) override { hook("keyPressed", {rt::Value(directionName(lane))}); }
  void playerOneSing(int32_t lane, double at) override { hook("playerOneSing", {rt::Value(lane), rt::Value(at)}); }
  void playerOneMiss(int32_t lane, double at) override { hook("playerOneMiss", {rt::Value(lane), rt::Value(at)}); }
  void playerTwoSing(int32_t lane, double at) override { hook("playerTwoSing", {rt::Value(lane), rt::Value(at)}); }
  void playerOneTurn() override { hook("playerOneTurn", {}); }
  void playerTwoTurn() override { hook("playerTwoTurn", {}); }
  void setSongPos(double position) override { wrote("songPos", rt::Value(position)); }
  void setHudZoom(double zoom) override { wrote("hudZoom", rt::Value(zoom)); }
  void setCameraZoom(double zoom) override { wrote("cameraZoom", rt::Value(zoom)); }
  void setCurStep(int32_t step) override { wrote("curStep", rt::Value(step)); }
  void setCurBeat(int32_t beat) override { wrote("curBeat", rt::Value(beat)); }
  void setMustHit(bool mustHit) override { wrote("mustHit", rt::Value(mustHit)); }
  double cameraAngle() override { return number("cameraAngle"); }
  double camHudAngle() override { return number("camHudAngle"); }
  double followXOffset() override { return number("followXOffset"); }
  double followYOffset() override { return number("followYOffset"); }
  bool showOnlyStrums() override { return flag("showOnlyStrums"); }
  bool strumLine1Visible() override { return flag("strumLine1Visible"); }
  bool strumLine2Visible() override { return flag("strumLine2Visible"); }
  void die() override {}

 protected:
  virtual double number(const char*) { return 0; }
  virtual bool flag(const char*) { return false; }

 private:
  void hook(const char* name, std::initializer_list<rt::Value> args);
  void wrote(const char* name, const rt::Value& value);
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
  // The lanes the player has missed, in order: each miss strikes the
  // lane's miss pose (bf->calls.clear() forgets them).
  std::vector<int32_t> missedLanes() const;
  // A replay being played back (the song set-up's, read by the state's
  // playback): its notes, judgements and safe frames.
  void playBack(game::PlayState& play, const std::string& notesJson, const std::string& judgementsJson,
                int32_t sf = 10);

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
