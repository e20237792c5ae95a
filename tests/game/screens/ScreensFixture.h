#pragma once
// The front screens' tests: the play-state fixture (engine, save, shipped
// content under its ids, a game object, a recording presence client), the
// screens' statics reset, and a glyph atlas whose frames have known sizes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/VersionCheck.h"
#include "platform/audio/FakeAudioBackend.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/play/PlayFixture.h"

namespace gametest {

// Rich presence's calls as lines of one log: "initialize", "shutdown" and
// "presence <details>".
class LogPresence : public game::PresenceClient {
 public:
  explicit LogPresence(std::vector<std::string>* log) : log_(log) {}
  void changePresence(const std::string& details, const std::string&, const std::string&, bool, double) override {
    log_->push_back("presence " + details);
  }
  void initialize() override { log_->push_back("initialize"); }
  void shutdown() override { log_->push_back("shutdown"); }

 private:
  std::vector<std::string>* log_;
};

class ScreensTest : public PlayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The "alphabet" atlas as a fixture: the first frame is "first0000" (7 x 9);
  // "X bold" 50 x 60, "X capital" 40 x 70, "x lowercase" (20 + its place in
  // the alphabet) x 40, digits 25 x 35, "space" 12 x 10, "period" 8 x 8,
  // every other symbol 15 x 20.
  void useGlyphAtlas();
  // Runs the game loop for that many seconds in frames of the update step.
  void run(double seconds);
  // One frame of one update step.
  void step();
  double stepMs() const { return 1000.0 / updateRate; }
  // Steps until the test answers true (at most the seconds given); whether it did.
  template <class F>
  bool stepUntil(F done, double seconds = 20) {
    for (int i = 0; i < int(seconds * updateRate); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  // A key down for one step, then up (a step of its own).
  void tap(int32_t code);
  // A key down for one step, then up: a switch it asks for is still only
  // requested.
  void press(int32_t code);
  void key(bool down, int32_t code);
  // The state a switch was asked for and not made yet, or null.
  static gx::GxState* requested();
  // The current state as T, or null.
  template <class T>
  T* current() {
    return dynamic_cast<T*>(gxtest::GameBaseAccess::_state(*game).get());
  }
  // Requests the state and steps until it is current.
  template <class T>
  T* enter(rt::Ref<T> state) {
    kept.emplace_back(state);
    gx::GxG::switchState(state);
    stepUntil([&] { return current<T>() == state.get(); });
    return current<T>();
  }
  // Every line the program writes goes to lines; rich presence and the
  // version check add theirs to calls.
  std::vector<std::string> lines;
  std::vector<std::string> calls;
  // The version check's outcome: at once unless holdVersion; released by
  // setting it.
  bool holdVersion = false;
  std::vector<game::VersionCheck::Pending> versionChecks;
  platform::FakeAudioBackend* audio = nullptr;
  // The states a test entered stay readable after the game has left them.
  std::vector<rt::Ref<rt::Object>> kept;
};

}  // namespace gametest
