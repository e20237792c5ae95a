#pragma once
// Turns the stage's key events into one press state per key and answers the
// screens' key questions (is this key, any key or no key in a state; the first
// key in a state; which keys are down). The subclass supplies the keys and
// the list factory; the keyboard is the only one.
//
// Events change the states at once, between update steps; update() (once per
// step, from the input front end) lets a just-state fade one step later. A
// key that goes down and up again before the next update is not lost: it
// reads just pressed during that update's step and just released during the
// next (its release waits one update).
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/IGxInputManager.h"
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxInput.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxTapLatch.h"
#include "platform/display/Stage.h"
#include "runtime/Function.h"

namespace platform {
class KeyboardEvent;
}  // namespace platform

namespace gx {

class GxKeyManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxKeyManager, rt::Object)
 public:
  bool enabled = true;  // false: key events change no state
  // Events of these keys stop travelling through the display list.
  std::vector<int32_t> preventDefaultKeys;
  rt::Ref<GxBaseKeyList> pressed;
  rt::Ref<GxBaseKeyList> justPressed;
  rt::Ref<GxBaseKeyList> released;
  rt::Ref<GxBaseKeyList> justReleased;
  // The inputs in the subclass's order: every scan follows it.
  std::vector<rt::Ref<GxInput>> _keyListArray;

  // createKeyList(status, manager) makes each of the four lists. Listens to
  // the stage's "keyDown" and "keyUp" when there is a stage.
  void construct(rt::Ref<rt::Function> createKeyList);
  ~GxKeyManager() override;

  rt::Ref<GxInput> getKey(int32_t keyCode) const;
  // ANY and NONE ask the list of the status; any other code its input.
  bool checkStatus(int32_t keyCode, int32_t status) const;
  bool checkKeyArrayState(const std::optional<std::vector<int32_t>>& keyArray, int32_t state) const;
  bool anyPressed(const std::optional<std::vector<int32_t>>& keyArray) const;
  bool anyJustPressed(const std::optional<std::vector<int32_t>>& keyArray) const;
  bool anyJustReleased(const std::optional<std::vector<int32_t>>& keyArray) const;
  int32_t firstPressed() const;
  int32_t firstJustPressed() const;
  int32_t firstJustReleased() const;
  // A new list of the inputs that are down, in array order.
  std::vector<rt::Ref<GxInput>> getIsDown() const;
  // When the key last went down from up (an auto-repeat, or a second down
  // before the update that sees a tap, is not a new press) and last came up:
  // the event's KeyboardEvent::timeMs, on the game loop's clock. NaN before
  // the first such event (and for an event made by code).
  double pressedAtMs(int32_t keyCode) const;
  double releasedAtMs(int32_t keyCode) const;
  bool inKeyArray(const std::optional<std::vector<int32_t>>& keyArray, const rt::Ref<platform::KeyboardEvent>& event);

  void update() override;
  // Releases every key: held keys read just released in the next step.
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  // Empties the inputs (queries answer false, later events change nothing)
  // and leaves the stage.
  void destroy() override;

 protected:
  // The stage listeners, and the code an event stands for; the keyboard
  // overrides all three.
  virtual void onKeyUp(const rt::Ref<platform::KeyboardEvent>& event);
  virtual void onKeyDown(const rt::Ref<platform::KeyboardEvent>& event);
  virtual int32_t resolveKeyCode(const rt::Ref<platform::KeyboardEvent>& event);

  // Appends a key's input (the subclass's constructor).
  void addKeyInput(int32_t code);
  GxInput* findKey(int32_t keyCode) const {
    auto it = _keyListMap.find(keyCode);
    return it == _keyListMap.end() ? nullptr : it->second.input;
  }

 private:
  void handlePreventDefaultKeys(int32_t keyCode, const rt::Ref<platform::KeyboardEvent>& event);
  void updateKeyStates(int32_t keyCode, bool down);
  const GxBaseKeyList* listFor(int32_t status) const;
  int32_t firstWith(bool (*test)(int32_t)) const;
  void onKeyEvent(const rt::Ref<platform::KeyboardEvent>& event, bool down);
  void removeListeners();

  struct KeySlot {
    GxInput* input = nullptr;  // the array owns it
    double pressedMs = std::numeric_limits<double>::quiet_NaN();
    double releasedMs = std::numeric_limits<double>::quiet_NaN();
    // A tap between two updates: its release waits for an update to see it.
    GxTapLatch tap;
  };
  KeySlot* findSlot(int32_t keyCode);

  std::unordered_map<int32_t, KeySlot> _keyListMap;
  // The slots with a release due, in event order (map nodes stay put).
  std::vector<KeySlot*> deferred_;
  // The stage the listeners are on; they do not hold this manager, so the
  // destructor takes them off.
  rt::Ref<platform::Stage> stage_;
};

}  // namespace gx
