/*
 * Turns the kit's device announcements into pads and answers questions across all of them. An
 * added device goes through addGamepad, which picks a slot with slotFor, gets the pad from
 * createByID, binds the device and dispatches deviceConnected. A removed device goes through
 * removeGamepad to removeByID, which empties the pad's slots, signals and then destroys the pad.
 * Slots are emptied rather than erased so that ids stay put, so _gamepads can hold null gaps and
 * every walk over it has to skip them.
 */
#include "engine/input/GxGamepadManager.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "runtime/TextCase.h"

namespace gx {

rt::Ref<platform::GameInput> GxGamepadManager::_gameInput;

// Has to run before a manager is constructed: construct leaves early while _gameInput is null, and
// such a manager never starts listening for devices.
void GxGamepadManager::initStatics() {
  platform::GameInput::initStatics();
  _gameInput = platform::GameInput::kit();
}

GxGamepadManager::~GxGamepadManager() {
  removeListeners();
  // Pads kept elsewhere must not reach a manager that is gone.
  for (const auto& p : _gamepads)
    if (p && p->manager == this) p->manager = nullptr;
}

void GxGamepadManager::construct() {
  rt::Object::construct();
  _activeGamepads.clear();
  _gamepads.clear();
  // Both signals are made before the listeners go on, because registering can announce devices at
  // once and addGamepad dispatches deviceConnected without a null check.
  deviceConnected = rt::New<GxSignal1>();
  deviceDisconnected = rt::New<GxSignal1>();
  if (!_gameInput) return;
  listenedTo_ = _gameInput;
  // The first "deviceAdded" listener hears of every listed device at once.
  listenedTo_->addEventListener(platform::GameInputEvent::DEVICE_ADDED,
                                rt::bindWeak(this, &GxGamepadManager::onDeviceAdded));
  listenedTo_->addEventListener(platform::GameInputEvent::DEVICE_REMOVED,
                                rt::bindWeak(this, &GxGamepadManager::onDeviceRemoved));
  // A later manager is not the first listener, so this loop is what gives it pads for devices
  // already listed. Where the listener has already announced them, slotFor finds the pad bound to
  // the device and createByID returns that same pad, so no second one is made.
  for (int32_t i = 0; i < listenedTo_->get_numDevices(); ++i) addGamepad(listenedTo_->getDeviceAt(i));
}

void GxGamepadManager::removeListeners() {
  if (!listenedTo_) return;
  // Moving the reference out makes a second call return at the top, which matters because destroy
  // and the destructor both come here. The local keeps the kit alive until both listeners are off.
  const rt::Ref<platform::GameInput> kit = std::move(listenedTo_);
  kit->removeEventListener(platform::GameInputEvent::DEVICE_ADDED,
                           rt::bindWeak(this, &GxGamepadManager::onDeviceAdded));
  kit->removeEventListener(platform::GameInputEvent::DEVICE_REMOVED,
                           rt::bindWeak(this, &GxGamepadManager::onDeviceRemoved));
}

void GxGamepadManager::onDeviceAdded(const rt::Ref<platform::GameInputEvent>& event) {
  if (event) addGamepad(event->device);
}

void GxGamepadManager::onDeviceRemoved(const rt::Ref<platform::GameInputEvent>& event) {
  if (event) removeGamepad(event->device);
}

// Counts filled slots instead of taking the size: pads in slots 0 and 2 with a gap at 1 give 2.
int32_t GxGamepadManager::get_numActiveGamepads() const {
  int32_t n = 0;
  for (const auto& p : _gamepads) n += p ? 1 : 0;
  return n;
}

// Expects a non-null device: null would match a pad that has no device bound.
rt::Ref<GxGamepad> GxGamepadManager::padOf(const platform::GameInputDevice* device) const {
  for (const auto& p : _gamepads)
    if (p && p->_device.get() == device) return p;
  return nullptr;
}

// Null counts as not listed, so slotFor may hand out the slot of a pad that has no device.
bool GxGamepadManager::isListed(const platform::GameInputDevice* device) const {
  if (!device || !_gameInput) return false;
  for (int32_t i = 0; i < _gameInput->get_numDevices(); ++i)
    if (_gameInput->getDeviceAt(i).get() == device) return true;
  return false;
}

// Tries the device's own pad, then its list position, then the first gap, then a new slot at the
// end. Example: A has slot 0 and B slot 1; A is unplugged, so slot 0 is empty and B moves to
// position 0. A new C is listed at position 1, but slot 1 belongs to B, which is still listed, so
// C gets the gap at 0.
int32_t GxGamepadManager::slotFor(const rt::Ref<platform::GameInputDevice>& device) const {
  if (const auto bound = padOf(device.get())) return bound->id;
  // The pad at the device's position only when its own device is gone.
  const int32_t position = findGamepadIndex(device);
  if (position >= 0 && size_t(position) < _gamepads.size()) {
    const auto& there = _gamepads[size_t(position)];
    if (there && !isListed(there->_device.get())) return position;
  }
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (!_gamepads[i]) return int32_t(i);
  return int32_t(_gamepads.size());
}

void GxGamepadManager::addGamepad(const rt::Ref<platform::GameInputDevice>& device) {
  if (!device) return;
  device->enabled = true;
  // A device the kit does not list gets no pad, though it has been enabled by then.
  if (findGamepadIndex(device) < 0) return;
  const GxGamepadModel model = getModelFromDeviceName(device->name);
  // The slot is zero or more, so createByID returns a pad here and not null.
  rt::Ref<GxGamepad> pad = createByID(slotFor(device), model);
  pad->_device = device;
  deviceConnected->dispatch1(rt::Value(pad));
}

void GxGamepadManager::removeGamepad(const rt::Ref<platform::GameInputDevice>& device) {
  if (!device) return;
  // The count is taken up front and the size read again on each turn, because removeByID runs
  // disconnect listeners that may change _gamepads. Matching is by bound device, so it does not
  // matter whether the kit still lists it.
  const size_t n = _gamepads.size();
  for (size_t i = 0; i < n && i < _gamepads.size(); ++i)
    if (_gamepads[i] && _gamepads[i]->_device == device) removeByID(int32_t(i));
}

// Returns the pad already in the slot, or makes one; the model is used only when a pad is made. A
// negative id gives null.
rt::Ref<GxGamepad> GxGamepadManager::createByID(int32_t id, std::optional<GxGamepadModel> model) {
  if (id < 0) return nullptr;
  rt::Ref<GxGamepad> pad = size_t(id) < _gamepads.size() ? _gamepads[size_t(id)] : nullptr;
  if (!pad) {
    pad = rt::New<GxGamepad>(id, this, model);
    // Growing fills the slots between with null: id 3 on an empty list leaves 0 to 2 empty.
    if (size_t(id) >= _gamepads.size()) _gamepads.resize(size_t(id) + 1);
    _gamepads[size_t(id)] = pad;
    bool placed = false;
    // The place in _activeGamepads is chosen apart from the id: the first pad made, even with id
    // 3, lands at index 0.
    for (auto& slot : _activeGamepads)
      if (!slot) {
        slot = pad;
        placed = true;
        break;
      }
    if (!placed) _activeGamepads.push_back(pad);
  }
  // lastActive moves on every successful call, also when the pad already existed; firstActive
  // changes only while it is empty.
  lastActive = pad;
  if (!firstActive) firstActive = pad;
  return pad;
}

// The local reference keeps the pad alive while its slots are emptied, through the signal and up
// to its destroy.
void GxGamepadManager::removeByID(int32_t id) {
  rt::Ref<GxGamepad> pad = id >= 0 && size_t(id) < _gamepads.size() ? _gamepads[size_t(id)] : nullptr;
  if (pad) {
    // Emptied before the dispatch, so a listener that queries the manager no longer finds this pad
    // under its id.
    _gamepads[size_t(id)] = nullptr;
    for (auto& slot : _activeGamepads)
      if (slot == pad) {
        slot = nullptr;
        deviceDisconnected->dispatch1(rt::Value(pad));
        // Leaving right after the dispatch matters: a listener may create a pad and grow
        // _activeGamepads, which would invalidate this loop.
        break;
      }
    pad->destroy();
  }
  // For an id without a pad this compares with null and changes nothing. No other pad is promoted
  // to firstActive; it stays empty until the next createByID.
  if (lastActive == pad) lastActive = nullptr;
  if (firstActive == pad) firstActive = nullptr;
}

// Gives the position in the kit's list, which can differ from the id of the device's pad; -1 for a
// null device, no kit or an unlisted device.
int32_t GxGamepadManager::findGamepadIndex(const rt::Ref<platform::GameInputDevice>& device) const {
  if (!device || !_gameInput) return -1;
  for (int32_t i = 0; i < _gameInput->get_numDevices(); ++i)
    if (_gameInput->getDeviceAt(i) == device) return i;
  return -1;
}

// Lower-cases the name, drops '-' and '_', then takes the first matching test, so new patterns
// must be lower case without those two characters. "Joy-Con (L)" becomes "joycon (l)" and gives
// SWITCH_JOYCON_LEFT. Order decides between overlaps: a name with both "logitech" and "xinput"
// gives LOGITECH.
GxGamepadModel GxGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
  using M = GxGamepadModel;
  if (!name) return M::UNKNOWN;
  std::string cleaned;
  for (char ch : rt::toLowerCase(*name))
    if (ch != '-' && ch != '_') cleaned += ch;
  auto has = [&cleaned](const char* text) { return cleaned.find(text) != std::string::npos; };
  if (has("ouya")) return M::OUYA;
  if (has("wireless controller") || has("ps4")) return M::PS4;
  if (has("logitech")) return M::LOGITECH;
  if ((has("xbox") && has("360")) || has("xinput")) return M::XINPUT;
  if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return M::WII_REMOTE;
  if (has("mayflash wiimote pc adapter")) return M::MAYFLASH_WII_REMOTE;
  if (has("pro controller") || has("joycon l+r")) return M::SWITCH_PRO;
  if (has("joycon (l)")) return M::SWITCH_JOYCON_LEFT;
  if (has("joycon (r)")) return M::SWITCH_JOYCON_RIGHT;
  if (has("mfi")) return M::MFI;
  return M::UNKNOWN;
}

// The index is a place in _activeGamepads, not a pad's own id: if the only pad was made with id 3,
// index 0 returns it and index 3 gives null.
rt::Ref<GxGamepad> GxGamepadManager::getByID(int32_t id) const {
  if (id < 0 || size_t(id) >= _activeGamepads.size()) return nullptr;
  return _activeGamepads[size_t(id)];
}

void GxGamepadManager::appendActiveGamepadIDs(std::vector<int32_t>& list) const {
  for (const auto& p : _gamepads)
    if (p && p->anyInput()) list.push_back(p->id);
}

std::vector<int32_t> GxGamepadManager::getActiveGamepadIDs(std::optional<std::vector<int32_t>> list) const {
  // Entries the caller passed in are kept and the new ids follow them in slot order.
  std::vector<int32_t> out = list ? std::move(*list) : std::vector<int32_t>();
  appendActiveGamepadIDs(out);
  return out;
}

std::vector<rt::Ref<GxGamepad>> GxGamepadManager::getActiveGamepads(
    std::optional<std::vector<rt::Ref<GxGamepad>>> list) const {
  std::vector<rt::Ref<GxGamepad>> out = list ? std::move(*list) : std::vector<rt::Ref<GxGamepad>>();
  for (const auto& p : _gamepads)
    if (p && p->anyInput()) out.push_back(p);
  return out;
}

// The lowest slot with input wins, not the pad used most recently.
rt::Ref<GxGamepad> GxGamepadManager::getFirstActiveGamepad() const {
  for (const auto& p : _gamepads)
    if (p && p->anyInput()) return p;
  return nullptr;
}

int32_t GxGamepadManager::getFirstActiveGamepadID() const {
  const auto p = getFirstActiveGamepad();
  return p ? p->id : -1;
}

bool GxGamepadManager::anyButton(int32_t state) const {
  for (const auto& p : _gamepads)
    if (p && p->anyButton(state)) return true;
  return false;
}

bool GxGamepadManager::anyInput() const {
  for (const auto& p : _gamepads)
    if (p && p->anyInput()) return true;
  return false;
}

// Each pad is asked in turn and one yes is enough, so NONE holds as soon as a single pad has no
// button in the state. Without pads the answer is false, for NONE too. Other ids go through each
// pad's own mapping, since raw ids depend on the pad.
bool GxGamepadManager::anyHasState(int32_t id, int32_t state) const {
  for (const auto& p : _gamepads) {
    if (!p) continue;
    if (id == GxGamepadInputID::ANY) {
      if (p->anyButton(state)) return true;
    } else if (id == GxGamepadInputID::NONE) {
      if (!p->anyButton(state)) return true;
    } else if (p->checkStatusRaw(p->mapping->getRawID(id), state)) {
      return true;
    }
  }
  return false;
}

// Returns the first non-zero value in slot order, not the largest; 0 means no pad moved the stick.
double GxGamepadManager::anyMovedXAxis(const rt::Ref<GxGamepadAnalogStick>& stick) const {
  for (const auto& p : _gamepads)
    if (p)
      if (double v = p->getXAxisRaw(stick.get()); v != 0) return v;
  return 0;
}

double GxGamepadManager::anyMovedYAxis(const rt::Ref<GxGamepadAnalogStick>& stick) const {
  for (const auto& p : _gamepads)
    if (p)
      if (double v = p->getYAxisRaw(stick.get()); v != 0) return v;
  return 0;
}

void GxGamepadManager::update() {
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (const auto& p = _gamepads[i]) p->update();
}

// Also runs through onFocusLost.
void GxGamepadManager::reset() {
  for (const auto& p : _gamepads)
    if (p) p->reset();
}

// Unlike removeByID, this sends no deviceDisconnected signal. Taking the listeners off at the end
// keeps later announcements from making new pads.
void GxGamepadManager::destroy() {
  // A copy: nothing a pad's destroy does can change the walk.
  const auto pads = _gamepads;
  for (const auto& p : pads)
    if (p) p->destroy();
  _gamepads.clear();
  firstActive = nullptr;
  lastActive = nullptr;
  removeListeners();
}

// The PRESSED default given for anyButton repeats the one in the header; change both together.
GX_DEFINE_CLASS(GxGamepadManager, "gx.input.gamepad.GxGamepadManager") {
  c.implements<IGxInputManager>()
      .field("firstActive", &GxGamepadManager::firstActive)
      .field("lastActive", &GxGamepadManager::lastActive)
      .property("numActiveGamepads", &GxGamepadManager::get_numActiveGamepads)
      .field("globalDeadZone", &GxGamepadManager::globalDeadZone)
      .field("deviceConnected", &GxGamepadManager::deviceConnected)
      .field("deviceDisconnected", &GxGamepadManager::deviceDisconnected)
      .field("_gamepads", &GxGamepadManager::_gamepads)
      .field("_activeGamepads", &GxGamepadManager::_activeGamepads)
      .staticField("_gameInput", &GxGamepadManager::_gameInput)
      .method("addGamepad", &GxGamepadManager::addGamepad)
      .method("removeGamepad", &GxGamepadManager::removeGamepad)
      .method("createByID", &GxGamepadManager::createByID)
      .method("removeByID", &GxGamepadManager::removeByID)
      .method("findGamepadIndex", &GxGamepadManager::findGamepadIndex)
      .staticMethod("getModelFromDeviceName", &GxGamepadManager::getModelFromDeviceName)
      .method("getByID", &GxGamepadManager::getByID)
      .method("get_numActiveGamepads", &GxGamepadManager::get_numActiveGamepads)
      .method("getActiveGamepadIDs", &GxGamepadManager::getActiveGamepadIDs)
      .method("getActiveGamepads", &GxGamepadManager::getActiveGamepads)
      .method("getFirstActiveGamepad", &GxGamepadManager::getFirstActiveGamepad)
      .method("getFirstActiveGamepadID", &GxGamepadManager::getFirstActiveGamepadID)
      .method("anyButton", &GxGamepadManager::anyButton, {rt::Value(GxInputStatus::PRESSED)})
      .method("anyInput", &GxGamepadManager::anyInput)
      .method("anyHasState", &GxGamepadManager::anyHasState)
      .method("anyPressed", &GxGamepadManager::anyPressed)
      .method("anyJustPressed", &GxGamepadManager::anyJustPressed)
      .method("anyJustReleased", &GxGamepadManager::anyJustReleased)
      .method("anyMovedXAxis", &GxGamepadManager::anyMovedXAxis)
      .method("anyMovedYAxis", &GxGamepadManager::anyMovedYAxis)
      .method("destroy", &GxGamepadManager::destroy)
      .method("reset", &GxGamepadManager::reset)
      .method("update", &GxGamepadManager::update)
      .method("onFocus", &GxGamepadManager::onFocus)
      .method("onFocusLost", &GxGamepadManager::onFocusLost);
}

}  // namespace gx
