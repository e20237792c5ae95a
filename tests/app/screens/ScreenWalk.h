#pragma once
// The real program driven in-process on the X display for the checks that
// look at its screens: one fixed step of 1/120 s a frame, every sound on the
// tests' audio backend (nothing is heard; music positions move with the
// frames, so the song clock never races the audio), and a walk: a list of
// tasks, each polled once a frame until it answers done. Keys go down in
// one frame and up once an update has seen them.
//
// Every step has a name: its kind, what it is for (where the test says) and
// the test line that added it. A test failure inside a step carries that
// name; a step waited on for a minute of the game's time writes it to the
// error output once (so a run stopped from outside still names it), and a
// walk that runs out of frames fails naming it and what it waited for.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/core/GxSubState.h"
#include "platform/app/Clock.h"
#include "platform/audio/FakeAudioBackend.h"
#include "runtime/Reflect.h"

namespace screentest {

namespace fs = std::filesystem;

class Walk {
 public:
  using Ready = std::function<bool(gx::GxState*)>;
  using Where = std::source_location;

  // Waits until ready answers true for the current screen.
  Walk& until(Ready ready, std::string what = "", Where at = Where::current());
  // Runs the action once, in the frame the walk reaches it.
  Walk& then(std::function<void()> action, std::string what = "", Where at = Where::current());
  // Presses the key (down now, up once an update has seen it down).
  Walk& press(int32_t key, Where at = Where::current());
  // Lets that many frames pass.
  Walk& wait(int32_t frames, Where at = Where::current());
  // A task of its own: polled every frame until it answers true.
  Walk& task(std::function<bool()> poll, std::string what = "", Where at = Where::current());

  // One frame of the program; true once every task is done (or the walk ran
  // out of frames).
  bool frame();
  // The step the walk waits on: its number, name, how long it has waited
  // and what for, the step before it and the current screen.
  std::string waitingOn() const;

  bool failed = false;                // ran out of frames
  size_t stuckAt = 0;                 // the task the walk last waited on
  std::vector<std::string> reached;   // class names of the screens, in order
  std::function<void()> eachFrame;    // first thing of every frame
  // How far the music and sounds move a frame, in frames: more than 1 lets
  // a screen that runs on its music's clock (the title's intro) pass sooner.
  double audioSpeed = 1;
  // False: the program draws no frame of its own (a long walk whose
  // pictures all come from capture, which draws the stage itself).
  bool drawEveryFrame = true;

 private:
  static constexpr int32_t kMaxFrames = 120 * 600;
  // No step of a walk waits a minute of the game's time (a whole scripted
  // song's steps wait under half of it).
  static constexpr int32_t kPatienceFrames = 120 * 60;
  struct Step {
    std::string name;
    std::function<bool()> poll;
    // What the step waits for at this moment, beyond its name (may be null).
    std::function<std::string()> waits;
    int32_t polled = 0;  // frames it has been polled in
  };
  Walk& add(std::string kind, std::string what, Where at, std::function<bool()> poll,
            std::function<std::string()> waits = nullptr);
  std::string describe(size_t step) const;
  std::vector<Step> tasks_;
  size_t next_ = 0;
  int32_t frames_ = 0;
  const gx::GxState* last_ = nullptr;  // compared only
};

// Rows of a menu-item list glide 30 % of the way each update: after 16
// updates they are within a pixel of their place.
constexpr int32_t ROWS_SETTLE = 16;

// A field of the object read by name, as a T (null when it is none).
template <class T>
T* named(gx::GxBasic& object, const char* field) {
  return rt::field(rt::Value(&object), field).as<T>();
}

// The current screen as a T once its entry transition is over (no
// sub-state open), else null.
template <class T>
T* on(gx::GxState* s) {
  auto* t = dynamic_cast<T*>(s);
  return t && !s->subState ? t : nullptr;
}
template <class T>
Walk::Ready onScreen() {
  return [](gx::GxState* s) { return on<T>(s) != nullptr; };
}
// The open sub-state as a T, else null.
template <class T>
T* over(gx::GxState* s) {
  return s ? dynamic_cast<T*>(s->subState.get()) : nullptr;
}

// What the window shows, read back from GL: 0xFFRRGGBB, top-left first,
// at the window's size (half the game's in these walks).
struct Picture {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
};

// The stage drawn again by a renderer of our own, with only the cameras
// that drawn answers true for (all when it is null); the mouse pointer is
// left out.
Picture capture(const std::function<bool(const gx::GxCamera&)>& drawn = nullptr);

// Writes the picture as a PNG file; false when it could not.
bool writePng(const Picture& picture, const std::string& file);

// The picture against the golden PNG tests/engine/render/golden/<name>.png
// (within 2/255 a channel), or, under GX_UPDATE_GOLDENS=1, written as it
// for review.
void expectGolden(const std::string& name, const Picture& picture);

// Every animation of the screen and of its open sub-states held on the
// first frame of the animation it plays, so that a picture does not depend
// on the frame a dance has reached.
void holdAnimations(gx::GxState& screen);

// The play state's two cameras (read by name) at their zoom at rest as a
// full-size window shows them: the stage's and the heads-up display's (at a
// beat's zoom, when given). The walks' window is half the game's size, so
// the program made its cameras at zoom 0.5, while the play state sets the
// zooms of a full-size window.
void zoomAtRest(gx::GxState& play, double hudZoom = 1);

class ScreenWalkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The project folder through links, with the given files (path relative
  // to the project, content) written in place of the project's or beside
  // them, and the given folders empty.
  fs::path tree(const std::map<std::string, std::string>& written, const std::set<std::string>& emptied = {});

  // Runs the program from the folder until the walk is done; a walk that ran
  // out of frames names the task it waited on and the screens it reached.
  void play(const fs::path& folder, Walk& walk);

  // Ready, and the clock at a whole multiple of 25 ms: the game's whole
  // milliseconds repeat every 25 ms (8, 8, 9 at 120 frames a second), so what
  // starts then meets every later frame on the same millisecond, however
  // long the caching took.
  Walk::Ready inStep(Walk::Ready ready);

  std::vector<std::string> lines;  // the run's diagnostic lines
  platform::FakeAudioBackend* audio = nullptr;
  std::shared_ptr<platform::ManualClock> clock;

 private:
  fs::path storage_, savedCwd_, copy_;
};

}  // namespace screentest
