/*
 * Gives the key manager its inputs and turns each stage event into a key code. construct fills the
 * inputs and a correction table; afterwards an event's (charCode, keyCode) pair goes through
 * resolveKeyCode and correct. record and playback bypass events and read or write the inputs'
 * current states directly.
 */
#include "engine/input/GxKeyboard.h"

#include "engine/input/GxKeyList.h"
#include "platform/display/InputEvents.h"

namespace gx {

namespace {
rt::Value makeKeyList(rt::Args a) {
  return rt::Value(rt::New<GxKeyList>(rt::valueToInt(rt::arg(a, 0)), rt::arg(a, 1).as<GxKeyManager>()));
}
}  // namespace

void GxKeyboard::construct() {
  GxKeyManager::construct(rt::fn(makeKeyList));
  // ANY and NONE are query codes, not keys, so they get no input.
  for (const auto& e : GxKey::entries())
    if (e.code != GxKey::ANY && e.code != GxKey::NONE) addKeyInput(e.code);

  _nativeCorrection = rt::New<rt::StringMap>();
  correction_.clear();
  addCorrection(0, 64, GxKey::INSERT);
  addCorrection(0, 65, GxKey::END);
  addCorrection(0, 67, GxKey::PAGEDOWN);
  // NONE has no input, so findKey finds nothing for this pair.
  addCorrection(0, 69, GxKey::NONE);
  addCorrection(0, 73, GxKey::PAGEUP);
  addCorrection(0, 266, GxKey::DELETE);
  addCorrection(123, 222, GxKey::LBRACKET);
  addCorrection(125, 187, GxKey::RBRACKET);
  addCorrection(126, 233, GxKey::GRAVEACCENT);
  for (int32_t k = 80; k <= 90; ++k) addCorrection(0, k, k + 32);  // F1 ... F11
  addCorrection(48, 224, GxKey::ZERO);
  addCorrection(49, 38, GxKey::ONE);
  addCorrection(50, 233, GxKey::TWO);
  addCorrection(51, 34, GxKey::THREE);
  addCorrection(52, 222, GxKey::FOUR);
  addCorrection(53, 40, GxKey::FIVE);
  addCorrection(54, 189, GxKey::SIX);
  addCorrection(55, 232, GxKey::SEVEN);
  addCorrection(56, 95, GxKey::EIGHT);
  addCorrection(57, 231, GxKey::NINE);
  // The character keeps these apart from the rows above: (48, 64) gives 96, while (0, 64) gives
  // INSERT.
  for (int32_t ch = 48; ch <= 57; ++ch) addCorrection(ch, ch + 16, ch + 48);  // NUMPADZERO ... NUMPADNINE
  addCorrection(43, 75, GxKey::NUMPADPLUS);
  addCorrection(45, 77, GxKey::NUMPADMINUS);
  addCorrection(47, 79, GxKey::SLASH);
  addCorrection(46, 78, GxKey::NUMPADPERIOD);
  addCorrection(42, 74, GxKey::NUMPADMULTIPLY);
}

// Writes both copies of the table; correct reads only the integer-keyed one, so they must change
// together.
void GxKeyboard::addCorrection(int32_t charCode, int32_t keyCode, int32_t code) {
  _nativeCorrection->set(std::to_string(charCode) + "_" + std::to_string(keyCode), rt::Value(code));
  correction_[pairKey(charCode, keyCode)] = code;
}

int32_t GxKeyboard::correct(int32_t charCode, int32_t keyCode) const {
  auto it = correction_.find(pairKey(charCode, keyCode));
  return it == correction_.end() ? keyCode : it->second;
}

int32_t GxKeyboard::resolveKeyCode(const rt::Ref<platform::KeyboardEvent>& event) {
  if (!event) return GxKey::NONE;
  return correct(event->charCode, event->keyCode);
}

// The optional is filled at the first key found down, so a caller gets no value rather than an
// empty list.
std::optional<std::vector<rt::Ref<CodeValuePair>>> GxKeyboard::record() const {
  std::optional<std::vector<rt::Ref<CodeValuePair>>> out;
  for (const auto& key : _keyListArray) {
    if (!key || !key->get_pressed()) continue;
    if (!out) out.emplace();
    out->push_back(rt::New<CodeValuePair>(key->ID, key->current));
  }
  return out;
}

// Writes current directly, so press times and tap latches stay as they were; codes without an
// input are skipped.
void GxKeyboard::playback(const std::optional<std::vector<rt::Ref<CodeValuePair>>>& record) {
  if (!record) return;
  for (const auto& pair : *record)
    if (pair)
      if (GxInput* key = findKey(pair->code)) key->current = pair->value;
}

GX_DEFINE_CLASS(GxKeyboard, "gx.input.keyboard.GxKeyboard") {
  c.field("_nativeCorrection", &GxKeyboard::_nativeCorrection)
      .method("record", &GxKeyboard::record)
      .method("playback", &GxKeyboard::playback)
      .constructor<>();
}

}  // namespace gx
