#pragma once
// One input to the PNG reader as the asset registry uses it (a bitmap from
// bytes). What must hold: a bitmap within the size caps whose every pixel can
// be read, or null with the reason the decoder gave.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkPng(std::string_view input);

}  // namespace gxfuzz
