/*
 * Turns keyboard events into per-key press states and answers queries about them. An event passes
 * through resolveKeyCode, handlePreventDefaultKeys and the time stamps to updateKeyStates; update
 * then advances every key once per step. A key that goes down and up between two updates has its
 * release held back in deferred_, so that a step can see it down first. Only keys added with
 * addKeyInput have a state; events for other codes change nothing here.
 */
#include "engine/input/GxKeyManager.h"

#include <algorithm>
#include <limits>

#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"

namespace gx {

// Calls the given factory four times, once per press state, with the state and this manager as
// arguments.
void GxKeyManager::construct(rt::Ref<rt::Function> createKeyList) {
  rt::Object::construct();
  enabled = true;
  preventDefaultKeys.clear();
  _keyListArray.clear();
  _keyListMap.clear();
  // The stage is kept so that the listeners come off the same one later; without a stage no key
  // events arrive.
  stage_ = platform::Lib::get_stage();
  if (stage_) {
    stage_->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::bindWeak(this, &GxKeyManager::onKeyDown));
    stage_->addEventListener(platform::KeyboardEvent::KEY_UP, rt::bindWeak(this, &GxKeyManager::onKeyUp));
  }
  auto make = [&](int32_t status) {
    rt::Value v = rt::call(rt::Value(createKeyList), {rt::Value(status), rt::Value(rt::Ref<rt::Object>(this))});
    return rt::Ref<GxBaseKeyList>(v.as<GxBaseKeyList>());
  };
  pressed = make(GxInputStatus::PRESSED);
  released = make(GxInputStatus::RELEASED);
  justPressed = make(GxInputStatus::JUST_PRESSED);
  justReleased = make(GxInputStatus::JUST_RELEASED);
}

GxKeyManager::~GxKeyManager() { removeListeners(); }

// Clearing stage_ makes a second call do nothing; destroy and the destructor both call this.
void GxKeyManager::removeListeners() {
  if (!stage_) return;
  stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, rt::bindWeak(this, &GxKeyManager::onKeyDown));
  stage_->removeEventListener(platform::KeyboardEvent::KEY_UP, rt::bindWeak(this, &GxKeyManager::onKeyUp));
  stage_ = nullptr;
}

// The array owns the input and the slot only points at it, so an input must stay in the array for
// as long as its slot is in the map.
void GxKeyManager::addKeyInput(int32_t code) {
  auto input = rt::New<GxInput>(code);
  _keyListArray.push_back(input);
  KeySlot slot;
  slot.input = input.get();
  _keyListMap[code] = slot;
}

GxKeyManager::KeySlot* GxKeyManager::findSlot(int32_t keyCode) {
  auto it = _keyListMap.find(keyCode);
  return it == _keyListMap.end() ? nullptr : &it->second;
}

// NaN marks a code that was never added. It compares false with every number, itself included, so
// test for it explicitly.
double GxKeyManager::pressedAtMs(int32_t keyCode) const {
  auto it = _keyListMap.find(keyCode);
  return it == _keyListMap.end() ? std::numeric_limits<double>::quiet_NaN() : it->second.pressedMs;
}

double GxKeyManager::releasedAtMs(int32_t keyCode) const {
  auto it = _keyListMap.find(keyCode);
  return it == _keyListMap.end() ? std::numeric_limits<double>::quiet_NaN() : it->second.releasedMs;
}

void GxKeyManager::onKeyUp(const rt::Ref<platform::KeyboardEvent>& event) { onKeyEvent(event, false); }
void GxKeyManager::onKeyDown(const rt::Ref<platform::KeyboardEvent>& event) { onKeyEvent(event, true); }

void GxKeyManager::onKeyEvent(const rt::Ref<platform::KeyboardEvent>& event, bool down) {
  if (!event) return;
  int32_t code = resolveKeyCode(event);
  // Runs before the enabled check, so a disabled manager still stops the events of the keys in
  // preventDefaultKeys.
  handlePreventDefaultKeys(code, event);
  if (!enabled) return;
  if (KeySlot* slot = findSlot(code)) {
    // Held: down and not a tap waiting for its release (a down then is the
    // same press; only a seen tap's next down is a new one).
    const bool due = slot->tap.releaseDue();
    const bool held = slot->input->get_pressed() && !due;
    // With the key up, due and held are false, so a down is a new press and sets pressedMs.
    // Repeated downs of a held key find held true and leave the first time in place. While an
    // unseen tap waits, held is false but due is true, so a down keeps the old time as well.
    const bool newPress = !held && (!due || slot->tap.seen());
    if (down && newPress) slot->pressedMs = event->timeMs();
    else if (!down && held) slot->releasedMs = event->timeMs();
  }
  // Has to come after the time stamps, which depend on the key's state before this event.
  updateKeyStates(code, down);
}

int32_t GxKeyManager::resolveKeyCode(const rt::Ref<platform::KeyboardEvent>& event) {
  return event ? event->keyCode : GxKey::NONE;
}

// A code listed in preventDefaultKeys has an effect only if its key was added, since the key is
// looked up first.
void GxKeyManager::handlePreventDefaultKeys(int32_t keyCode, const rt::Ref<platform::KeyboardEvent>& event) {
  GxInput* key = findKey(keyCode);
  if (!key || !event) return;
  if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) == preventDefaultKeys.end()) return;
  event->stopImmediatePropagation();
  event->stopPropagation();
}

// Keeps deferred_ in step with the taps: after each event the slot is in the list exactly when its
// release is still due. The search keeps a slot from being listed twice.
void GxKeyManager::updateKeyStates(int32_t keyCode, bool down) {
  KeySlot* slot = findSlot(keyCode);
  if (!slot) return;
  slot->tap.event(*slot->input, down);
  auto at = std::find(deferred_.begin(), deferred_.end(), slot);
  if (!slot->tap.releaseDue()) {
    if (at != deferred_.end()) deferred_.erase(at);
  } else if (at == deferred_.end()) {
    deferred_.push_back(slot);
  }
}

rt::Ref<GxInput> GxKeyManager::getKey(int32_t keyCode) const { return rt::Ref<GxInput>(findKey(keyCode)); }

// An unknown state gives null, which checkStatus answers with false, even for NONE.
const GxBaseKeyList* GxKeyManager::listFor(int32_t status) const {
  switch (status) {
    case GxInputStatus::JUST_RELEASED: return justReleased.get();
    case GxInputStatus::RELEASED: return released.get();
    case GxInputStatus::PRESSED: return pressed.get();
    case GxInputStatus::JUST_PRESSED: return justPressed.get();
    default: return nullptr;
  }
}

// ANY and NONE go to the list for the state, which calls back here with each key's own code. A
// code that was never added is false in every state, RELEASED included.
bool GxKeyManager::checkStatus(int32_t keyCode, int32_t status) const {
  if (keyCode == GxKey::ANY || keyCode == GxKey::NONE) {
    const GxBaseKeyList* list = listFor(status);
    if (!list) return false;
    return keyCode == GxKey::ANY ? list->get_ANY() : list->get_NONE();
  }
  GxInput* key = findKey(keyCode);
  return key && key->hasState(status);
}

// One matching code is enough. A missing or empty array gives false, and a NONE entry matches when
// no key is in the state.
bool GxKeyManager::checkKeyArrayState(const std::optional<std::vector<int32_t>>& keyArray, int32_t state) const {
  if (!keyArray) return false;
  for (int32_t code : *keyArray) {
    if (code == GxKey::ANY || code == GxKey::NONE) {
      const GxBaseKeyList* list = listFor(state);
      if (list && (code == GxKey::ANY ? list->get_ANY() : list->get_NONE())) return true;
    } else if (GxInput* key = findKey(code); key && key->hasState(state)) {
      return true;
    }
  }
  return false;
}

bool GxKeyManager::anyPressed(const std::optional<std::vector<int32_t>>& keyArray) const {
  return checkKeyArrayState(keyArray, GxInputStatus::PRESSED);
}
bool GxKeyManager::anyJustPressed(const std::optional<std::vector<int32_t>>& keyArray) const {
  return checkKeyArrayState(keyArray, GxInputStatus::JUST_PRESSED);
}
bool GxKeyManager::anyJustReleased(const std::optional<std::vector<int32_t>>& keyArray) const {
  return checkKeyArrayState(keyArray, GxInputStatus::JUST_RELEASED);
}

// The order is that in which keys were added, not pressed. The -1 for no match equals GxKey::NONE.
int32_t GxKeyManager::firstWith(bool (*test)(int32_t)) const {
  for (const auto& key : _keyListArray)
    if (key && test(key->current)) return key->ID;
  return -1;
}

int32_t GxKeyManager::firstPressed() const {
  return firstWith([](int32_t s) { return s == GxInputStatus::PRESSED || s == GxInputStatus::JUST_PRESSED; });
}
int32_t GxKeyManager::firstJustPressed() const {
  return firstWith([](int32_t s) { return s == GxInputStatus::JUST_PRESSED; });
}
int32_t GxKeyManager::firstJustReleased() const {
  return firstWith([](int32_t s) { return s == GxInputStatus::JUST_RELEASED; });
}

// Includes keys that went down in this step, as get_pressed covers both pressed states.
std::vector<rt::Ref<GxInput>> GxKeyManager::getIsDown() const {
  std::vector<rt::Ref<GxInput>> down;
  for (const auto& key : _keyListArray)
    if (key && key->get_pressed()) down.push_back(key);
  return down;
}

// Compares codes only and ignores key states. An ANY entry matches whatever the event is; a null
// event counts as NONE.
bool GxKeyManager::inKeyArray(const std::optional<std::vector<int32_t>>& keyArray,
                              const rt::Ref<platform::KeyboardEvent>& event) {
  if (!keyArray) return false;
  int32_t code = resolveKeyCode(event);
  for (int32_t k : *keyArray)
    if (k == code || k == GxKey::ANY) return true;
  return false;
}

// Example: a key is tapped between two steps. The first update leaves it just pressed and marks
// the tap seen; the second brings it up, so that step reads just released; the third makes it
// plain released.
void GxKeyManager::update() {
  // Taps seen down by the previous update come up now, so this step sees
  // them just released.
  for (size_t i = 0; i < deferred_.size();) {
    KeySlot* slot = deferred_[i];
    slot->tap.releaseSeen(*slot->input);
    if (slot->tap.releaseDue()) {
      ++i;
      continue;
    }
    // The index stays as it is, because the next slot moves into the erased place.
    deferred_.erase(deferred_.begin() + std::ptrdiff_t(i));
  }
  // Runs after the releases above: release stores the old state in last, so this advance leaves
  // the fresh just-released state in place for the step.
  for (size_t i = 0; i < _keyListArray.size(); ++i)
    if (GxInput* key = _keyListArray[i].get()) key->update();
  // Has to come last. Marked before the loop at the top, a new tap would be released in the same
  // update and no step would see it down.
  for (KeySlot* slot : deferred_) slot->tap.markSeen();
}

// Uses release and not GxInput::reset, so held keys still pass through just released and readers
// of justReleased see them come up. Waiting taps are dropped first, so none of them brings its key
// up later.
void GxKeyManager::reset() {
  for (KeySlot* slot : deferred_) slot->tap.clear();
  deferred_.clear();
  for (size_t i = 0; i < _keyListArray.size(); ++i)
    if (GxInput* key = _keyListArray[i].get()) key->release();
}

// Cleared in order of dependence: deferred_ points at slots in the map, and the slots point at
// inputs owned by the array.
void GxKeyManager::destroy() {
  deferred_.clear();
  _keyListMap.clear();
  _keyListArray.clear();
  removeListeners();
}

namespace {
// Builds a new map from code to key on every call, so changing the result leaves the manager's own
// _keyListMap as it was.
rt::Value keyMapByName(GxKeyManager& self) {
  auto map = rt::New<rt::IntMap>();
  for (const auto& key : self._keyListArray)
    if (key) map->set(key->ID, rt::Value(key));
  return rt::Value(map);
}
}  // namespace

// The key map is offered as a get__keyListMap method and not as a field, since it is put together
// when asked for.
GX_DEFINE_CLASS(GxKeyManager, "gx.input.keyboard.GxKeyManager") {
  c.implements<IGxInputManager>()
      .field("enabled", &GxKeyManager::enabled)
      .field("preventDefaultKeys", &GxKeyManager::preventDefaultKeys)
      .field("pressed", &GxKeyManager::pressed)
      .field("justPressed", &GxKeyManager::justPressed)
      .field("released", &GxKeyManager::released)
      .field("justReleased", &GxKeyManager::justReleased)
      .field("_keyListArray", &GxKeyManager::_keyListArray)
      .methodFn("get__keyListMap", [](GxKeyManager& self, rt::Args) { return keyMapByName(self); })
      .method("onKeyUp", &GxKeyManager::onKeyUp)
      .method("onKeyDown", &GxKeyManager::onKeyDown)
      .method("resolveKeyCode", &GxKeyManager::resolveKeyCode)
      .method("handlePreventDefaultKeys", &GxKeyManager::handlePreventDefaultKeys)
      .method("updateKeyStates", &GxKeyManager::updateKeyStates)
      .method("getKey", &GxKeyManager::getKey)
      .method("checkStatus", &GxKeyManager::checkStatus)
      .method("checkKeyArrayState", &GxKeyManager::checkKeyArrayState)
      .method("anyPressed", &GxKeyManager::anyPressed)
      .method("anyJustPressed", &GxKeyManager::anyJustPressed)
      .method("anyJustReleased", &GxKeyManager::anyJustReleased)
      .method("firstPressed", &GxKeyManager::firstPressed)
      .method("firstJustPressed", &GxKeyManager::firstJustPressed)
      .method("firstJustReleased", &GxKeyManager::firstJustReleased)
      .method("getIsDown", &GxKeyManager::getIsDown)
      .method("inKeyArray", &GxKeyManager::inKeyArray)
      .method("update", &GxKeyManager::update)
      .method("reset", &GxKeyManager::reset)
      .method("onFocus", &GxKeyManager::onFocus)
      .method("onFocusLost", &GxKeyManager::onFocusLost)
      .method("destroy", &GxKeyManager::destroy);
}

}  // namespace gx
