/*
 * Maps a pressed key to a key code and a character code, using both its position (scancode) and
 * what the layout types there (keysym). translateKey() decides which of the two counts: the digit
 * row goes by position, ASCII letters by layout, other letter-position keys by layout where a code
 * exists, and the rest by position. The helpers are plain lookups without state, and a keyCode of
 * 0 means that no code was found.
 */
#include "platform/display/KeyTranslation.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace platform {
namespace {

// Both codes are the upper-case ASCII value, so shift makes no difference: A is 65 and 65.
KitKey letter(int32_t upper) { return {upper, upper}; }

// The US key that types this unshifted ASCII character.
KitKey fromUsCharacter(int32_t ch) {
  if (ch >= 'a' && ch <= 'z') return letter(ch - 'a' + 'A');
  if (ch >= '0' && ch <= '9') return {ch, ch};
  // For punctuation the two codes differ: ';' has keyCode 186 but charCode 59.
  switch (ch) {
    case ';': return {186, ch};
    case '=': return {187, ch};
    case ',': return {188, ch};
    case '-': return {189, ch};
    case '.': return {190, ch};
    case '/': return {191, ch};
    case '`': return {192, ch};
    case '[': return {219, ch};
    case '\\': return {220, ch};
    case ']': return {221, ch};
    case '\'': return {222, ch};
    case ' ': return {32, ch};
    // The zero keyCode tells translateKey() to fall back to the key's US position.
    default: return {};
  }
}

// Range arithmetic works because SDL numbers these keys consecutively. Numpad 5 gives 97 + 4 = 101
// with charCode '5', and F5 gives 112 + 4 = 116 with none.
KitKey fromScancode(int32_t sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letter('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return {'1' + (sc - SDL_SCANCODE_1), '1' + (sc - SDL_SCANCODE_1)};
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return {112 + (sc - SDL_SCANCODE_F1), 0};
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return {97 + (sc - SDL_SCANCODE_KP_1), '1' + (sc - SDL_SCANCODE_KP_1)};
  switch (sc) {
    // SDL places 0 after 9, on the digit row and the numpad alike, so both zeros need cases of
    // their own outside the ranges above.
    case SDL_SCANCODE_0: return {'0', '0'};
    case SDL_SCANCODE_RETURN: return {13, 13};
    case SDL_SCANCODE_ESCAPE: return {27, 27};
    case SDL_SCANCODE_BACKSPACE: return {8, 8};
    case SDL_SCANCODE_TAB: return {9, 9};
    case SDL_SCANCODE_SPACE: return {32, ' '};
    case SDL_SCANCODE_MINUS: return {189, '-'};
    case SDL_SCANCODE_EQUALS: return {187, '='};
    case SDL_SCANCODE_LEFTBRACKET: return {219, '['};
    case SDL_SCANCODE_RIGHTBRACKET: return {221, ']'};
    case SDL_SCANCODE_BACKSLASH: return {220, '\\'};
    case SDL_SCANCODE_SEMICOLON: return {186, ';'};
    case SDL_SCANCODE_APOSTROPHE: return {222, '\''};
    case SDL_SCANCODE_GRAVE: return {192, '`'};
    case SDL_SCANCODE_COMMA: return {188, ','};
    case SDL_SCANCODE_PERIOD: return {190, '.'};
    case SDL_SCANCODE_SLASH: return {191, '/'};
    case SDL_SCANCODE_CAPSLOCK: return {20, 0};
    case SDL_SCANCODE_PRINTSCREEN: return {301, 0};
    case SDL_SCANCODE_INSERT: return {45, 0};
    case SDL_SCANCODE_HOME: return {36, 0};
    case SDL_SCANCODE_PAGEUP: return {33, 0};
    case SDL_SCANCODE_DELETE: return {46, 127};
    case SDL_SCANCODE_END: return {35, 0};
    case SDL_SCANCODE_PAGEDOWN: return {34, 0};
    case SDL_SCANCODE_RIGHT: return {39, 0};
    case SDL_SCANCODE_LEFT: return {37, 0};
    case SDL_SCANCODE_DOWN: return {40, 0};
    case SDL_SCANCODE_UP: return {38, 0};
    case SDL_SCANCODE_KP_DIVIDE: return {111, '/'};
    case SDL_SCANCODE_KP_MULTIPLY: return {106, '*'};
    case SDL_SCANCODE_KP_MINUS: return {109, '-'};
    case SDL_SCANCODE_KP_PLUS: return {107, '+'};
    case SDL_SCANCODE_KP_ENTER: return {13, 13};
    case SDL_SCANCODE_KP_0: return {96, '0'};
    case SDL_SCANCODE_KP_PERIOD: return {110, '.'};
    // Left and right modifiers share one code, so a listener can't tell the sides apart by
    // keyCode.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return {16, 0};
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return {17, 0};
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return {18, 0};
    default: return {};
  }
}

bool isLetterScancode(int32_t sc) { return sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z; }

}  // namespace

// The modifier bits are accepted but not used, so the result is the same with Shift or Ctrl held.
KitKey translateKey(int32_t scancode, int32_t keysym, uint16_t) {
  // SDL's codes for 1 to 9 and 0 are consecutive, so this range is the whole digit row. It comes
  // before the keysym tests so that a letter typed there by some layout can't win over the digit.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return fromScancode(scancode);  // any layout
  // Holds for any key position: AZERTY's A sits where a US keyboard has Q, and its keysym 'a'
  // gives 65, not 81.
  if (keysym >= 'a' && keysym <= 'z') return letter(keysym - 'a' + 'A');
  if (keysym >= 'A' && keysym <= 'Z') return letter(keysym);
  if (isLetterScancode(scancode)) {
    // A letter key whose layout types other ASCII (AZERTY's M types ',')
    // follows the layout; a non-ASCII layout keeps the US letter.
    if (keysym > ' ' && keysym < 0x7F) {
      KitKey k = fromUsCharacter(keysym);
      // A ',' returns 188 here. A character outside the table, such as '!', has keyCode 0 and
      // falls through to the US letter.
      if (k.keyCode) return k;
    }
    return fromScancode(scancode);
  }
  return fromScancode(scancode);
}

}  // namespace platform
