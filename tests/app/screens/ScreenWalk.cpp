/*
 * Runs the program in-process on a manual clock, steers it with a Walk and compares what it draws
 * with golden pictures. ScreenWalkTest::play installs the fake audio backend and the program's
 * hooks; in each frame the hook for events sets the clock, moves the audio and calls Walk::frame,
 * whose true answer ends the run. A walk's steps run inside that hook, so capture, holdAnimations
 * and zoomAtRest can work on the live stage from there. Pictures taken during a run share
 * runRenderer, which play drops when the walk is done.
 */
#include "tests/app/screens/ScreenWalk.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Boot.h"
#include "tests/app/FreshProgram.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxMouse.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "game/play/Boot.h"
#include "game/screens/Boot.h"
#include "platform/audio/SoundMixer.h"
#include "platform/bitmap/Image.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "runtime/Diagnostics.h"
#include "tests/app/run/ScriptedInput.h"

namespace screentest {

namespace {

// One frame is 8.33 ms; play moves the audio by this much, times the walk's audioSpeed.
constexpr double FRAME_MS = 1000.0 / 120;
const char* const GOLDEN_DIR = GX_SOURCE_DIR "/tests/engine/render/golden";

// The pictures of one run of the program share one renderer, which keeps
// its textures from picture to picture (a fresh one uploads every atlas of
// the stage again, most of a walk's time); it goes while the run's GL
// context is still current. Outside a run a picture makes its own.
std::unique_ptr<platform::gpu::StageRenderer> runRenderer;
// Set by play around the run; capture reads it to choose between the shared renderer and one of
// its own.
bool inProgramRun = false;

// The slot decides how long the renderer lives: runRenderer keeps it for the next picture, while a
// local slot drops it when its owner returns.
platform::gpu::StageRenderer& makeRenderer(std::unique_ptr<platform::gpu::StageRenderer>& slot) {
  if (!slot) slot = std::make_unique<platform::gpu::StageRenderer>(std::make_unique<platform::gpu::GlBackend>());
  return *slot;
}

void sendKey(bool down, int32_t code) {
  platform::Lib::get_current()->get_stage()->dispatchEvent(rt::New<platform::KeyboardEvent>(
      down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, code));
}

// Links each entry of from into to; a folder that holds a written file is
// made anew, and so is the replay folder, which the game writes into.
void linkTree(const fs::path& from, const fs::path& to, const std::string& rel, const std::set<std::string>& own) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    const std::string path = rel.empty() ? name : rel + "/" + name;
    // The caller makes these paths itself, so nothing is linked in their place.
    if (own.count(path)) continue;
    // With "assets/replays" in own, "assets" becomes a real folder and its other entries are
    // linked one by one. Were "assets" itself a link, a file made under it would land in the
    // project.
    const bool holds = std::any_of(own.begin(), own.end(), [&](const std::string& p) { return p.rfind(path + "/", 0) == 0; });
    if (holds)
      linkTree(e.path(), to / name, path, own);
    else
      fs::create_symlink(e.path(), to / name);
  }
}

}  // namespace

// ---- Walk ---------------------------------------------------------------

namespace {

// Falls back on the number, as in "key 65", when there is no name map yet or the key is not in it.
std::string keyName(int32_t key) {
  const rt::Value* name = gx::GxKey::toStringMap ? gx::GxKey::toStringMap->find(key) : nullptr;
  return name ? name->toString() : "key " + std::to_string(key);
}

// The screen's class name without its package.
std::string shortName(const gx::GxBasic* object) {
  if (!object) return "none";
  const std::string name = rt::getClassName(rt::getClass(rt::Value(const_cast<gx::GxBasic*>(object))));
  // Without a dot, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  return name.substr(name.rfind('.') + 1);
}

}  // namespace

// Puts a step at the end of the list; steps run in the order they were added. A name reads like:
// until "the menu" (MenuTest.cpp:42).
Walk& Walk::add(std::string kind, std::string what, Where at, std::function<bool()> poll,
                std::function<std::string()> waits) {
  std::string file = at.file_name();
  file = file.substr(file.rfind('/') + 1);
  std::string name = std::move(kind);
  if (!what.empty()) name += " \"" + what + "\"";
  name += " (" + file + ":" + std::to_string(at.line()) + ")";
  tasks_.push_back({std::move(name), std::move(poll), std::move(waits)});
  return *this;
}

Walk& Walk::task(std::function<bool()> poll, std::string what, Where at) {
  return add("task", std::move(what), at, std::move(poll));
}

Walk& Walk::until(Ready ready, std::string what, Where at) {
  return add("until", std::move(what), at, [ready = std::move(ready)] {
    // A frame without a current state counts as not ready, so ready is not called with null.
    gx::GxState* s = gx::GxG::get_state().get();
    return s && ready(s);
  });
}

Walk& Walk::then(std::function<void()> action, std::string what, Where at) {
  return add("then", std::move(what), at, [action = std::move(action)] {
    action();
    // Done at its first poll, so the next step is polled in the same frame.
    return true;
  });
}

Walk& Walk::press(int32_t key, Where at) {
  // Shared between the poll and the text of what it waits for, which are two separate closures.
  auto down = std::make_shared<bool>(false);
  return add(
      "press " + keyName(key), "", at,
      [key, down] {
        if (!*down) {
          sendKey(true, key);
          *down = true;
          // Not done in the frame the key goes down: the release comes in a later frame at the
          // earliest, and not before an update has seen the press.
          return false;
        }
        if (!runtest::keyPressSeen(key)) return false;
        sendKey(false, key);
        return true;
      },
      [down] { return *down ? "the key is down; no update has seen it" : "the key is not sent yet"; });
}

// The count is tested before it drops: wait(3) answers false at 3, 2 and 1 and true at 0, three
// frames after its first poll. wait(0) is done at once. The last poll leaves -1, hence the max in
// the text.
Walk& Walk::wait(int32_t frames, Where at) {
  auto left = std::make_shared<int32_t>(frames);
  return add(
      "wait " + std::to_string(frames) + " frames", "", at, [left] { return (*left)-- <= 0; },
      [left] { return std::to_string(std::max(*left, 0)) + " frames left"; });
}

// The step must be a valid index; waitingOn checks stuckAt before it asks.
std::string Walk::describe(size_t step) const {
  return "step " + std::to_string(step + 1) + " of " + std::to_string(tasks_.size()) + ", " + tasks_[step].name;
}

std::string Walk::waitingOn() const {
  if (stuckAt >= tasks_.size()) return "every step done";
  const Step& step = tasks_[stuckAt];
  std::string text = describe(stuckAt) + ", polled in " + std::to_string(step.polled) + " frames";
  if (step.waits) text += "; " + step.waits();
  const gx::GxState* screen = gx::GxG::get_state().get();
  text += "; the screen: " + shortName(screen);
  if (screen && screen->subState) text += " under " + shortName(screen->subState.get());
  if (stuckAt > 0) text += "; the step before: " + tasks_[stuckAt - 1].name;
  return text;
}

bool Walk::frame() {
  // Tests share one X display: another test's window can take the focus.
  gx::GxG::autoPause = false;
  if (eachFrame) eachFrame();
  // After 72000 frames the walk gives up. It answers true as a finished walk does, so that the
  // program stops, and failed tells the two apart.
  if (++frames_ > kMaxFrames) {
    failed = true;
    return true;
  }
  const gx::GxState* state = gx::GxG::get_state().get();
  // A screen is listed when the state pointer changes, so a second screen of the same class made
  // in place of the first shows up again.
  if (state && state != last_) reached.push_back(shortName(state));
  last_ = state;
  stuckAt = next_;
  // Several tasks may finish in one frame, but a key waits for the next.
  while (next_ < tasks_.size()) {
    // A reference into tasks_: a step must not add steps to its own walk while it is polled, as a
    // growing vector would move this one away.
    Step& step = tasks_[next_];
    bool done;
    {
      // A failure inside the step names it.
      const ::testing::ScopedTrace trace(__FILE__, __LINE__, "walk " + describe(next_));
      done = step.poll();
    }
    // Equality, not more-than, makes this print once for a step, at its 7200th poll.
    if (++step.polled == kPatienceFrames)
      std::cerr << "screen walk: still waiting on " << waitingOn() << std::endl;
    if (!done) break;
    // Moves along with next_; after the last step it equals the number of tasks, which waitingOn
    // reports as every step done.
    stuckAt = ++next_;
  }
  return next_ >= tasks_.size();
}

// ---- Pictures -------------------------------------------------------------

Picture capture(const std::function<bool(const gx::GxCamera&)>& drawn) {
  const bool inRun = inProgramRun;
  platform::Stage& stage = *platform::Lib::get_current()->get_stage();
  const bool pointer = gx::GxG::mouse->visible;
  gx::GxG::mouse->set_visible(false);
  // Holds only cameras that were visible, so setting them all back to true below does not show one
  // the game had hidden.
  std::vector<gx::GxCamera*> hidden;
  for (const rt::Ref<gx::GxCamera>& camera : gx::GxG::cameras->list)
    if (camera->visible && drawn && !drawn(*camera)) {
      camera->set_visible(false);
      hidden.push_back(camera.get());
    }
  // Lives to the end of capture, as the pixels are read back through its backend after the
  // drawing.
  std::unique_ptr<platform::gpu::StageRenderer> own;
  platform::gpu::StageRenderer& renderer = makeRenderer(inRun ? runRenderer : own);
  Picture shot;
  shot.width = int32_t(stage.get_stageWidth());
  shot.height = int32_t(stage.get_stageHeight());
  renderer.render(stage, shot.width, shot.height);
  for (gx::GxCamera* camera : hidden) camera->set_visible(true);
  gx::GxG::mouse->set_visible(pointer);
  // The cast holds because makeRenderer gives its renderers a GlBackend.
  auto& gl = static_cast<platform::gpu::GlBackend&>(renderer.backend());
  shot.pixels = gl.readPixels(0, 0, shot.width, shot.height, shot.height);
  // The alpha is forced to opaque, so the saved PNG has no see-through pixels.
  for (uint32_t& p : shot.pixels) p |= 0xFF000000u;
  return shot;
}

// Takes the bytes out of 0xAARRGGBB in the order red, green, blue, alpha: 0xFF102030 becomes 10 20
// 30 FF.
bool writePng(const Picture& picture, const std::string& file) {
  std::vector<uint8_t> rgba;
  rgba.reserve(picture.pixels.size() * 4);
  for (uint32_t p : picture.pixels)
    for (int shift : {16, 8, 0, 24}) rgba.push_back(uint8_t(p >> shift));
  return stbi_write_png(file.c_str(), picture.width, picture.height, 4, rgba.data(), picture.width * 4) != 0;
}

void expectGolden(const std::string& name, const Picture& picture) {
  const std::vector<uint32_t>& px = picture.pixels;
  const int32_t w = picture.width, h = picture.height;
  // The ASSERTs leave the function, so the loop below indexes both pictures only when their sizes
  // agree.
  ASSERT_EQ(px.size(), size_t(w) * size_t(h)) << name;
  const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".png";
  auto write = [&](const std::string& file) { return writePng(picture, file); };
  // Only the exact value "1" writes the golden; nothing is compared in that case.
  if (const char* update = std::getenv("GX_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    ASSERT_TRUE(write(path)) << path;
    return;
  }
  rt::Ref<platform::Image> golden = platform::Image::fromFile(path);
  ASSERT_TRUE(golden) << "missing golden " << path << " (GX_UPDATE_GOLDENS=1 writes it)";
  ASSERT_EQ(golden->width, w) << name;
  ASSERT_EQ(golden->height, h) << name;
  int32_t bad = 0;
  size_t first = 0;
  // A channel may be off by 2: 100 against 102 passes, 103 does not. Alpha is left out of the
  // comparison.
  for (size_t i = 0; i < px.size(); ++i) {
    bool differs = false;
    for (int shift : {16, 8, 0})
      differs = differs || std::abs(int((px[i] >> shift) & 255) - int((golden->pixels[i] >> shift) & 255)) > 2;
    if (differs && bad++ == 0) first = i;
  }
  // Where the drawn picture goes when pixels differ; the message names the path only if it could
  // be written. The first differing index becomes a position by the width: 1290 in a picture 640
  // wide is (10, 2).
  const std::string drawn = (fs::temp_directory_path() / (name + "-drawn.png")).string();
  EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ, the first at (" << first % size_t(w) << ", "
                    << first / size_t(w) << ")" << (bad && write(drawn) ? "; drawn: " + drawn : "");
}

namespace {
void holdEach(gx::GxBasic& member) {
  if (auto* group = dynamic_cast<gx::GxGroup*>(&member)) {
    group->walkMembers(holdEach);
    return;
  }
  // No return here, unlike for a group above: a sprite group may be a sprite with an animation of
  // its own.
  if (auto* sprites = dynamic_cast<gx::GxTypedSpriteGroup*>(&member); sprites && sprites->group)
    sprites->group->walkMembers(holdEach);
  auto* sprite = dynamic_cast<gx::GxSprite*>(&member);
  rt::Ref<gx::GxAnimation> playing = sprite && sprite->animation ? sprite->animation->get_curAnim() : nullptr;
  if (!playing) return;
  // Playing the current animation again by name, forced and from frame 0, rewinds it; the pause
  // then keeps it there.
  sprite->animation->play(playing->name, true, false, 0);
  sprite->animation->pause();
}
}  // namespace

void holdAnimations(gx::GxState& screen) {
  for (gx::GxState* s = &screen; s; s = s->subState.get()) holdEach(*s);
}

// The zooms are scaled by the zoom each camera was made with: a defaultCamZoom of 0.9 and an
// initialZoom of 0.5 give 0.45. A camera the state does not have is passed over.
void zoomAtRest(gx::GxState& play, double hudZoom) {
  auto* game = named<gx::GxCamera>(play, "camGame");
  auto* hud = named<gx::GxCamera>(play, "camHUD");
  if (game) game->set_zoom(rt::field(rt::Value(&play), "defaultCamZoom").asNumber() * game->initialZoom);
  if (hud) hud->set_zoom(hud->initialZoom * hudZoom);
}

// ---- The fixture ----------------------------------------------------------

void ScreenWalkTest::SetUp() {
  storage_ = apptest::startFreshProgram("gx-screens");
  // play moves the working folder; this is where it and TearDown go back to.
  savedCwd_ = fs::current_path();
}

void ScreenWalkTest::TearDown() {
  // Leaves the copied tree before it is deleted, in case a test ended while still inside it.
  fs::current_path(savedCwd_);
  fs::remove_all(storage_);
  // Empty unless the test called tree. remove_all deletes links, not what they point to, so the
  // project's files stay.
  if (!copy_.empty()) fs::remove_all(copy_);
  game::resetScreens();
  game::resetPlay();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

fs::path ScreenWalkTest::tree(const std::map<std::string, std::string>& written, const std::set<std::string>& emptied) {
  // The process id keeps test programs that run side by side out of each other's trees.
  copy_ = fs::temp_directory_path() / ("gx-screens-tree-" + std::to_string(::getpid()));
  fs::remove_all(copy_);
  // The paths the first linkTree leaves out, because they are made separately below.
  std::set<std::string> own = {"assets/replays", "manifest"};
  for (const auto& [path, text] : written) own.insert(path);
  own.insert(emptied.begin(), emptied.end());
  linkTree(GX_SOURCE_DIR, copy_, "", own);
  // The manifests' root is their folder's parent: a folder of its own, so
  // that parent is the copy, not the project.
  linkTree(fs::path(GX_SOURCE_DIR) / "manifest", copy_ / "manifest", "manifest", {});
  fs::create_directories(copy_ / "assets/replays");
  for (const std::string& folder : emptied) fs::create_directories(copy_ / folder);
  for (const auto& [path, text] : written) {
    // A written file may lie in a folder the project does not have.
    fs::create_directories((copy_ / path).parent_path());
    std::ofstream(copy_ / path, std::ios::binary) << text;
  }
  return copy_;
}

Walk::Ready ScreenWalkTest::inStep(Walk::Ready ready) {
  return [this, ready = std::move(ready)](gx::GxState* s) {
    // True on every third frame, as 25 ms is three frames. The half millisecond added absorbs
    // rounding: 24.9999 gives 0.4999 and 25.0 gives 0.5, both under 1, while the next frame at
    // 33.33 gives 8.83. Before play has made the clock the answer is false.
    return clock && std::fmod(clock->nowMs() + 0.5, 25.0) < 1.0 && ready(s);
  };
}

void ScreenWalkTest::play(const fs::path& folder, Walk& walk) {
  fs::current_path(folder);
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  // The mixer owns the backend from the next line on; this pointer only borrows it.
  audio = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  clock = std::make_shared<platform::ManualClock>();
  bool done = false;
  app::ProgramHooks hooks;
  hooks.clock = clock;
  // Walks share one X display, and another test's window can take the
  // focus from this one: the loss stops here, before the screens' own
  // listeners (the play state pauses the song while a video plays and the
  // window is away, and would wait for a return that never comes).
  rt::Ref<rt::Function> keepFocus = rt::fn([](rt::Args args) {
    if (!args.empty())
      if (auto* event = args[0].as<platform::Event>()) event->stopImmediatePropagation();
    return rt::Value();
  });
  rt::Ref<platform::Stage> focused;
  hooks.injectEvents = [&](platform::Application& application) {
    // Done from the first frame's hook, when the program's stage exists. The high priority lets
    // this listener run before those of the screens.
    if (!focused) {
      focused = platform::Lib::get_current()->get_stage();
      focused->addEventListener(platform::Event::DEACTIVATE, keepFocus, false, 1 << 20);
    }
    if (!walk.drawEveryFrame) application.setRenderHook(nullptr);
    // The frames' times summed up drift off the 1/120-s marks, and a whole
    // millisecond would fall one way in one run and the other in the next.
    clock->set(std::round(clock->nowMs() * 120 / 1000) * 1000 / 120);
    // The audio moves before the walk is polled, so the steps see this frame's music position.
    audio->advance(FRAME_MS * walk.audioSpeed);
    done = walk.frame();
    if (done) runRenderer.reset();
  };
  hooks.stopRequested = [&] { return done; };
  // The sink, like the hooks, captures this test by reference, so it has to be taken out again
  // once the run is over.
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  // A quarter of the pixels: the game's logical size stays 1280 x 720.
  inProgramRun = true;
  const int code = app::ApplicationMain::run({"--window-width=640", "--window-height=360"}, hooks);
  inProgramRun = false;
  // Null if the run ended before its first frame; otherwise the Ref has kept the stage, and the
  // listener can come off.
  if (focused) focused->removeEventListener(platform::Event::DEACTIVATE, keepFocus);
  // A run that ended before the walk's last frame (the walk has failed
  // then): its context is gone, and GL calls without one do nothing.
  runRenderer.reset();
  rt::setTraceSink(nullptr);
  fs::current_path(savedCwd_);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(walk.failed) << "the walk ran out of frames at " << walk.waitingOn()
                            << "; the screens reached: " << ::testing::PrintToString(walk.reached);
  // The last 40 lines, or all when there are fewer: 100 lines start at 60. The size is tested
  // first because the unsigned subtraction would wrap below zero.
  if (walk.failed)
    for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
}

}  // namespace screentest
