#pragma once
// The input managers (GxG.inputs), in the order of every loop below: the
// game loop updates them once per step before anything reads input, and
// they are reset together when the scene changes. Managers are told apart by
// their simple class names.
#include <vector>

#include "engine/core/IGxInputManager.h"

namespace gx {

class InputFrontEnd : public rt::Object {
  GX_CLASS(InputFrontEnd, rt::Object)
 public:

  std::vector<rt::Ref<IGxInputManager>> list;
  bool resetOnStateSwitch = true;

  void construct();

  // The manager given, appended unless one of the same simple class name is
  // listed (the caller cannot tell which).
  template <class T>
  rt::Ref<T> add(rt::Ref<T> input) {
    addInput(input);
    return input;
  }
  // newInput in oldInput's place; null (nothing changed) when oldInput is not listed.
  rt::Ref<IGxInputManager> replace(const rt::Ref<IGxInputManager>& oldInput, rt::Ref<IGxInputManager> newInput);
  void reset();
  void update();
  void onFocus();
  void onFocusLost();
  // reset() when resetOnStateSwitch is on.
  void onStateSwitch();
  // Destroys every manager; the list keeps its entries.
  void destroy();

 private:
  void addInput(const rt::Ref<IGxInputManager>& input);
  template <class F>
  void each(F f) {
    for (size_t i = 0; i < list.size(); ++i) {
      rt::Ref<IGxInputManager> m = list[i];
      if (m) f(*m);
    }
  }
};

}  // namespace gx
