#pragma once
// The one translation from a physical key (SDL scancode, layout keysym,
// modifier bits) to the kit's key event values. Both backends use it.
//
// keyCode: the engine's key codes (letters 65-90, digits 48-57, F1-F12
// 112-123, numpad 96-111, arrows 37-40, both Shifts 16, Controls 17, Alts 18).
// charCode: from the key alone, never from modifiers or text input: a
// letter's upper-case ASCII code, other character keys their unshifted US
// character, else 0. Letters follow the layout's keysym when it is an ASCII
// letter (AZERTY's A key gives A), otherwise their US position; the digit row
// and every other key follow the scancode.
#include <cstdint>

namespace platform {

struct KitKey {
  int32_t keyCode = 0;  // 0: the key has no kit code and is not delivered
  int32_t charCode = 0;
};

KitKey translateKey(int32_t scancode, int32_t keysym, uint16_t modifiers);

}  // namespace platform
