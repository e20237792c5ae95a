#pragma once
// One input to the runtime's number and UTF-8 readers. What must hold: no
// read passes the end (the sanitizers watch), and the UTF-8 rules agree with
// each other: sanitizing keeps the length, gives valid text and changes valid
// text not at all; a slice holds the code points it names.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkNumbers(std::string_view input);

}  // namespace gxfuzz
