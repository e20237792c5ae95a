#pragma once
// The keyboard (GxG.keys): the key manager over the engine's key table, one
// input per named key in table order, with the platform correction table
// and a record/playback hook for one step's key states.
//
// The correction table replaces the key code of certain (charCode, keyCode)
// pairs that other platforms deliver. The platform layer's translation never
// produces one of them for a real key, so a stage key listener reading
// keyCode and GxG.keys see the same key.
#include <optional>
#include <unordered_map>

#include "engine/core/CodeValuePair.h"
#include "engine/input/GxKeyManager.h"
#include "runtime/Maps.h"

namespace gx {

class GxKeyboard : public GxKeyManager {
  GX_CLASS(GxKeyboard, GxKeyManager)
 public:

  // "charCode_keyCode" to the key code that replaces keyCode (45 entries).
  rt::Ref<rt::StringMap> _nativeCorrection;

  void construct();

  void onKeyUp(const rt::Ref<platform::KeyboardEvent>& event) override { GxKeyManager::onKeyUp(event); }
  void onKeyDown(const rt::Ref<platform::KeyboardEvent>& event) override { GxKeyManager::onKeyDown(event); }
  int32_t resolveKeyCode(const rt::Ref<platform::KeyboardEvent>& event) override;
  // The correction of one pair: the replacing code, or keyCode itself.
  int32_t correct(int32_t charCode, int32_t keyCode) const;

  // The keys that are down, as (code, state) pairs; none when no key is.
  std::optional<std::vector<rt::Ref<CodeValuePair>>> record() const;
  // Sets the listed keys' current states; others keep theirs.
  void playback(const std::optional<std::vector<rt::Ref<CodeValuePair>>>& record);

 private:
  static uint64_t pairKey(int32_t charCode, int32_t keyCode) {
    return (uint64_t(uint32_t(charCode)) << 32) | uint32_t(keyCode);
  }
  void addCorrection(int32_t charCode, int32_t keyCode, int32_t code);
  std::unordered_map<uint64_t, int32_t> correction_;
};

}  // namespace gx
