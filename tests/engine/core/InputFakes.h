#pragma once
// Recording input managers driven by a script: a keyboard-like manager of
// four keys and a mouse-like manager with a position and one button. Press
// states follow the engine's input states: -1 just released, 0 released,
// 1 pressed, 2 just pressed.
#include <array>
#include <vector>

#include "engine/core/IGxInputManager.h"

namespace gxtest {

struct InputCounts {
  int updates = 0, resets = 0, focus = 0, focusLost = 0, destroys = 0;
};

// Moves a press state on by one update: "just" states settle.
inline int32_t settle(int32_t s) { return s == 2 ? 1 : (s == -1 ? 0 : s); }

class FakeKeys : public rt::Object, public gx::IGxInputManager {
  GX_CLASS(FakeKeys, rt::Object)
 public:
  std::array<int32_t, 4> current{};
  std::vector<int32_t> pendingPresses, pendingReleases;  // applied by the next update
  InputCounts counts;

  void construct() {}
  void press(int32_t key) { pendingPresses.push_back(key); }
  void release(int32_t key) { pendingReleases.push_back(key); }
  void update() override {
    ++counts.updates;
    for (auto& s : current) s = settle(s);
    for (int32_t k : pendingPresses)
      if (current[size_t(k)] <= 0) current[size_t(k)] = 2;
    for (int32_t k : pendingReleases)
      if (current[size_t(k)] > 0) current[size_t(k)] = -1;
    pendingPresses.clear();
    pendingReleases.clear();
  }
  void reset() override {
    ++counts.resets;
    current.fill(0);
  }
  void onFocus() override { ++counts.focus; }
  void onFocusLost() override { ++counts.focusLost; }
  void destroy() override { ++counts.destroys; }
};

// Another class whose simple name is also FakeKeys.
class FakeKeysTwin : public FakeKeys {
  GX_CLASS(FakeKeysTwin, FakeKeys)
 public:
};

class FakeMouse : public rt::Object, public gx::IGxInputManager {
  GX_CLASS(FakeMouse, rt::Object)
 public:
  int32_t x = 0, y = 0, button = 0;
  int32_t nextX = 0, nextY = 0;
  bool pendingPress = false, pendingRelease = false;
  InputCounts counts;

  void construct() {}
  void moveTo(int32_t px, int32_t py) {
    nextX = px;
    nextY = py;
  }
  void update() override {
    ++counts.updates;
    x = nextX;
    y = nextY;
    button = settle(button);
    if (pendingPress && button <= 0) button = 2;
    if (pendingRelease && button > 0) button = -1;
    pendingPress = pendingRelease = false;
  }
  void reset() override {
    ++counts.resets;
    button = 0;
  }
  void onFocus() override { ++counts.focus; }
  void onFocusLost() override { ++counts.focusLost; }
  void destroy() override { ++counts.destroys; }
};

}  // namespace gxtest
