// SDL's finger events as the platform layer hands them on: pushed into SDL's
// queue under the dummy video driver, polled back and translated.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <set>

#include "platform/app/SdlEventTranslator.h"
#include "platform/app/TouchIds.h"

using namespace platform;
using T = OsEvent::Type;

namespace {

// Sends events through SDL's real queue and one translator that lives as long as the test, so the
// fingers held down carry over from one call to the next.
class SdlTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Drops whatever starting the video subsystem queued, so the tests begin with an empty queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL is shut down completely only when no other subsystem is still running, since SDL_Quit
    // would end those too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  // One SDL event through SDL's queue and the translator.
  std::optional<OsEvent> through(const SDL_Event& in) {
    // SDL_PushEvent takes a non-const pointer and stamps the event's time, so the caller's event
    // is copied first.
    SDL_Event copy = in;
    EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    SDL_Event e;
    std::optional<OsEvent> result;
    // Empties the queue, so nothing is left over for the next call. Events of other types are
    // skipped, and the result stays empty when the translator refuses the event.
    while (SDL_PollEvent(&e)) {
      if (e.type != in.type) continue;
      OsEvent o;
      if (translator.translate(e, window, drawable, o)) result = o;
    }
    return result;
  }
  // x and y are SDL's normalised finger coordinates, from 0 to 1 across the window.
  std::optional<OsEvent> finger(uint32_t type, int64_t device, int64_t id, float x = 0, float y = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return through(e);
  }
  // A high-density window: stage pixels are drawable pixels.
  Size window{640, 360};
  // Twice the window size, so scaling by the wrong one shows: x = 0.25 must give 320, where the
  // window's width would give 160.
  Size drawable{1280, 720};
  SdlEventTranslator translator;
};

TEST_F(SdlTouch, FingersBecomeTouchEventsWithFixedIds) {
  constexpr int32_t dropped = -1;
  struct Row {
    const char* what;
    uint32_t type;
    int64_t device, finger;
    float x, y;
    int32_t id;  // the expected touch id, or dropped
    T kind;
  };
  // The rows are one sequence, not separate cases: each depends on the fingers that the rows
  // before it left down, so their order matters.
  const Row rows[] = {
      {"first finger down", SDL_FINGERDOWN, 1, 100, 0.25f, 0.5f, 1, T::TouchDown},
      {"it moves: same id", SDL_FINGERMOTION, 1, 100, 0.3f, 0.7f, 1, T::TouchMove},
      {"second finger at once: another id", SDL_FINGERDOWN, 1, 200, 0.1f, 0.1f, 2, T::TouchDown},
      {"the first lifts: same id", SDL_FINGERUP, 1, 100, 0.3f, 0.7f, 1, T::TouchUp},
      {"a finger right after: a new id", SDL_FINGERDOWN, 1, 100, 0.5f, 0.5f, 3, T::TouchDown},
      {"motion of an unknown finger", SDL_FINGERMOTION, 1, 999, 0.5f, 0.5f, dropped, T::TouchMove},
      {"lift of an unknown finger", SDL_FINGERUP, 1, 999, 0.5f, 0.5f, dropped, T::TouchUp},
      {"same finger number, other device", SDL_FINGERDOWN, 2, 200, 1, 1, 4, T::TouchDown},
      {"a lift is forgotten", SDL_FINGERUP, 1, 200, 0, 0, 2, T::TouchUp},
      {"so its motion is dropped", SDL_FINGERMOTION, 1, 200, 0, 0, dropped, T::TouchMove},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::optional<OsEvent> o = finger(r.type, r.device, r.finger, r.x, r.y);
    if (r.id == dropped) {
      EXPECT_FALSE(o);
      continue;
    }
    ASSERT_TRUE(o);
    EXPECT_EQ(o->type, r.kind);
    EXPECT_EQ(o->touchId, r.id);
    // Normalised times the drawable size, unrounded.
    EXPECT_EQ(o->x, double(r.x) * drawable.width);
    // The float is widened before the multiplication. Exact equality holds only if the translator
    // does the same, for example with 0.7f, which has no exact binary form.
    EXPECT_EQ(o->y, double(r.y) * drawable.height);
  }
  EXPECT_EQ(translator.touchIds().downCount(), 2u);  // (1, 100) and (2, 200)
}

TEST_F(SdlTouch, FocusLossForgetsEveryFingerThatIsDown) {
  ASSERT_TRUE(finger(SDL_FINGERDOWN, 1, 5, 0.5f, 0.5f));
  ASSERT_TRUE(finger(SDL_FINGERDOWN, 1, 6, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  std::optional<OsEvent> lost = through(focus);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->type, T::FocusLost);
  EXPECT_EQ(translator.touchIds().downCount(), 0u);
  EXPECT_FALSE(finger(SDL_FINGERMOTION, 1, 5, 0.6f, 0.6f));
  // With the finger forgotten, its late lift has no touch to end and is dropped as well.
  EXPECT_FALSE(finger(SDL_FINGERUP, 1, 6));
  // The same device and finger numbers as the first press, which had id 1. The new press counts as
  // a new touch.
  std::optional<OsEvent> again = finger(SDL_FINGERDOWN, 1, 5);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->touchId, 3);  // the counter goes on
}

TEST(TouchIds, CyclesAcrossTheWrapNeverRepeatAHeldIdNorRunOut) {
  // Starts 101 ids before the end of the range. The held finger takes the first, and 50 cycles of
  // two presses take the other 100, so the wrap falls in the 51st cycle.
  TouchIds ids(TouchIds::kLast - 100);
  const int32_t held = ids.press(9, 9);  // down the whole time
  EXPECT_EQ(held, TouchIds::kLast - 100);
  std::set<int32_t> seen;
  for (int cycle = 0; cycle < 1000; ++cycle) {
    // Both presses use the same finger number on different devices, so the ids must be kept by the
    // pair and not by the finger alone.
    int32_t a = ids.press(1, cycle), b = ids.press(2, cycle);
    for (int32_t id : {a, b}) {
      ASSERT_GE(id, TouchIds::kFirst);
      ASSERT_LE(id, TouchIds::kLast);
      ASSERT_NE(id, held);
    }
    ASSERT_NE(a, b);
    EXPECT_EQ(ids.press(1, cycle), a);  // a pair already down keeps its id
    seen.insert(a);
    ASSERT_EQ(ids.release(1, cycle), a);
    ASSERT_EQ(ids.release(2, cycle), b);
    // A second release of the same pair finds nothing and gives an empty result.
    ASSERT_FALSE(ids.release(2, cycle));
  }
  EXPECT_EQ(seen.size(), 1000u);  // the counter moves on: no id handed out twice
  EXPECT_TRUE(seen.count(TouchIds::kFirst));  // it wrapped before the int32 maximum
  EXPECT_EQ(ids.find(9, 9), held);
  EXPECT_EQ(ids.downCount(), 1u);
}

}  // namespace
