#pragma once
// The Lua value bridge under arbitrary input.
//
// checkLuaValues: the bytes are a small program that builds Lua tables
// (keys whole, fractional, huge, 0, negative and text; values numbers,
// booleans, long texts and other tables, so tables are shared and cyclic)
// and converts the first one to the runtime's values, back to Lua, and
// through a host function call. What must hold: every conversion ends
// within the depth and value limits, the call succeeds, and the stack is
// back at its height.
//
// checkLuaConvert: the first byte picks "int", "float" or "bool", the rest
// is the text. What must hold: "int" reads as the runtime's integer prefix
// (null without digits), "float" as its decimal prefix only (NaN unless the
// text starts with a decimal number: no "inf", "nan" or hexadecimal), "bool"
// is true for "true" alone; a whole-number parameter given that number
// follows the field rule.
#include <string>
#include <string_view>

namespace gxfuzz {

std::string checkLuaValues(std::string_view input);
std::string checkLuaConvert(std::string_view input);

}  // namespace gxfuzz
