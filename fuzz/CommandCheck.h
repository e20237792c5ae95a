#pragma once
// One input to the console's command language: the text is parsed with the
// parser's switches on and off, then run by the console's interpreter
// against a few harmless values. What must hold: every failure is the
// runtime's error with a valid UTF-8 message; a parsed tree is no deeper
// than the limit, and its text form parses again to the same form (the
// form is canonical); running raises nothing but the runtime's error.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkCommand(std::string_view input);

}  // namespace gxfuzz
