#pragma once
// One input to the save file's reader, as the save store reads it, and what
// must hold of the outcome: a value or the reader's own error (rt::Error),
// never another failure; every value read writes a text (the writer refuses
// nothing the reader accepts) that reads back and writes again unchanged.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkUnserializer(std::string_view input);

}  // namespace gxfuzz
